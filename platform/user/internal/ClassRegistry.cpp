// Class names are matched without regard to case, as Windows matches them.
#include "platform/user/internal/ClassRegistry.h"

#include "platform/kernel/AnsiCase.h"

#include <algorithm>

namespace velmora {
namespace {

bool IsGlobal(const WindowClass& windowClass)
{
    return (windowClass.style & win::CS_GLOBALCLASS) != 0 || windowClass.instance == win::HINSTANCE{};
}

} // namespace

WindowClass* ClassRegistry::Register(const win::WNDCLASS& description)
{
    if (!description.lpszClassName || !*description.lpszClassName || !description.lpfnWndProc)
        return nullptr;
    for (const auto& existing : classes_)
        if (EqualsIgnoringAsciiCase(existing->name, description.lpszClassName) &&
            (existing->instance == description.hInstance || IsGlobal(*existing)))
            return nullptr;
    auto windowClass = std::make_unique<WindowClass>();
    windowClass->name = description.lpszClassName;
    windowClass->atom = nextAtom_++;
    windowClass->style = description.style;
    windowClass->procedure = description.lpfnWndProc;
    windowClass->classExtraBytes = std::max(0, description.cbClsExtra);
    windowClass->windowExtraBytes = std::max(0, description.cbWndExtra);
    windowClass->instance = description.hInstance;
    windowClass->icon = description.hIcon;
    windowClass->cursor = description.hCursor;
    windowClass->background = description.hbrBackground;
    windowClass->menuName = description.lpszMenuName ? description.lpszMenuName : "";
    classes_.push_back(std::move(windowClass));
    return classes_.back().get();
}

bool ClassRegistry::Unregister(std::string_view name, win::HINSTANCE instance)
{
    auto found = std::find_if(classes_.begin(), classes_.end(), [&](const auto& windowClass) {
        return EqualsIgnoringAsciiCase(windowClass->name, name) && windowClass->instance == instance;
    });
    if (found == classes_.end() || (*found)->windowCount > 0)
        return false;
    classes_.erase(found);
    return true;
}

WindowClass* ClassRegistry::Find(std::string_view name, win::HINSTANCE instance) const
{
    WindowClass* global = nullptr;
    WindowClass* other = nullptr;
    for (const auto& windowClass : classes_) {
        if (!EqualsIgnoringAsciiCase(windowClass->name, name))
            continue;
        if (windowClass->instance == instance)
            return windowClass.get();
        if (IsGlobal(*windowClass) && !global)
            global = windowClass.get();
        if (!other)
            other = windowClass.get();
    }
    // As on Windows 3.1, which looked classes up by module, a program that passes
    // another instance (or none) still finds a class of that name.
    return global ? global : other;
}

} // namespace velmora
