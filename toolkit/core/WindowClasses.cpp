// The toolkit's window classes.
#include "toolkit/core/WindowClasses.h"

#include "toolkit/core/Application.h"

#include <map>
#include <string>

namespace velmora {
namespace {

// Keeps one map from class name to the module it was registered with, so a class is registered
// once and later unregistered with the same instance.
std::map<std::string, win::HINSTANCE, std::less<>>& Registered()
{
    static std::map<std::string, win::HINSTANCE, std::less<>> registered;
    return registered;
}

} // namespace

const char* RegisterToolkitWindowClass(std::string_view name, win::UINT style, win::HBRUSH background,
                                       win::WNDPROC procedure)
{
    // A known name returns at once, and the style, brush and procedure of the later call are
    // ignored.
    auto found = Registered().find(name);
    if (found != Registered().end())
        return found->first.c_str();
    win::HINSTANCE instance = Application ? Application->Module() : win::HINSTANCE{};
    auto [entry, added] = Registered().emplace(std::string(name), instance);
    win::WNDCLASS windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = win::LoadCursor(win::HINSTANCE{}, win::IDC_ARROW);
    windowClass.hbrBackground = background;
    // The name points at the map's own key, which stays put as entries are added, until the map is
    // cleared.
    windowClass.lpszClassName = entry->first.c_str();
    win::RegisterClass(&windowClass);
    return entry->first.c_str();
}

void UnregisterToolkitWindowClasses()
{
    for (const auto& [name, instance] : Registered())
        win::UnregisterClass(name.c_str(), instance);
    Registered().clear();
}

} // namespace velmora
