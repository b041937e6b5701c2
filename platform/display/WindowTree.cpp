// The window tree through the ordinary window functions, plus each window's own details.
#include "platform/display/WindowTree.h"

#include "platform/user/WinUser.h"
#include "platform/user/WindowDetails.h"

#include <string>

namespace velmora {
namespace {

std::string ClassName(win::HWND window)
{
    char name[256] = {};
    int length = win::GetClassName(window, name, sizeof name);
    return std::string(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::string Text(win::HWND window)
{
    int length = win::GetWindowTextLength(window);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    int copied = win::GetWindowText(window, text.data(), length + 1);
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

std::vector<WindowDescription> ReadLevel(win::HWND first, win::UINT describe, win::HWND focus);

WindowDescription Describe(win::HWND window, win::UINT describe, win::HWND focus)
{
    WindowDescription description;
    description.className = ClassName(window);
    description.text = Text(window);
    win::RECT rect{};
    win::GetWindowRect(window, &rect);
    description.left = rect.left;
    description.top = rect.top;
    description.right = rect.right;
    description.bottom = rect.bottom;
    description.visible = win::IsWindowVisible(window) != win::FALSE;
    description.enabled = win::IsWindowEnabled(window) != win::FALSE;
    description.focused = window == focus;
    WindowDetails details;
    if (win::SendMessage(window, describe, 0, reinterpret_cast<win::LPARAM>(&details)) != 0) {
        description.name = details.name;
        description.checked = details.checked;
        description.value = details.value;
        description.itemIndex = details.itemIndex;
        description.color = details.color;
    }
    description.children = ReadLevel(win::GetWindow(window, win::GW_CHILD), describe, focus);
    return description;
}

std::vector<WindowDescription> ReadLevel(win::HWND first, win::UINT describe, win::HWND focus)
{
    std::vector<WindowDescription> level;
    for (win::HWND window = first; window != win::HWND{}; window = win::GetWindow(window, win::GW_HWNDNEXT))
        level.push_back(Describe(window, describe, focus));
    return level;
}

} // namespace

std::vector<WindowDescription> ReadWindowTree()
{
    win::UINT describe = win::RegisterWindowMessage(DescribeWindowMessageName);
    return ReadLevel(win::GetWindow(win::GetDesktopWindow(), win::GW_CHILD), describe, win::GetFocus());
}

} // namespace velmora
