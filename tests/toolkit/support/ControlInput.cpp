// Control-relative input steps and the describe message.
#include "tests/toolkit/support/ControlInput.h"

#include "platform/user/WinUser.h"

#include <optional>

namespace velmora::test {
namespace {

void MouseStep(TestDisplay& display, const TControl& control, int x, int y, std::optional<bool> down)
{
    display.Then([&control, x, y, down](WindowSystem& system) {
        win::POINT at = control.ClientToScreen({x, y});
        system.InjectMouseMove(at.x, at.y);
        if (down)
            system.InjectMouseButton(at.x, at.y, PointerButton::Left, *down);
    });
}

} // namespace

void PressAt(TestDisplay& display, const TControl& control, int x, int y)
{
    MouseStep(display, control, x, y, true);
}

void MoveTo(TestDisplay& display, const TControl& control, int x, int y)
{
    MouseStep(display, control, x, y, std::nullopt);
}

void ReleaseAt(TestDisplay& display, const TControl& control, int x, int y)
{
    MouseStep(display, control, x, y, false);
}

void ClickOn(TestDisplay& display, const TControl& control, int x, int y)
{
    PressAt(display, control, x, y);
    ReleaseAt(display, control, x, y);
}

void ClickOn(TestDisplay& display, const TControl& control, const win::RECT& part)
{
    win::POINT middle = MiddleOf(part);
    ClickOn(display, control, middle.x, middle.y);
}

win::POINT MiddleOf(const win::RECT& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void ClickOn(TestDisplay& display, const TControl& control)
{
    display.Then([&control](WindowSystem& system) {
        win::POINT at = control.ClientToScreen({control.Width() / 2, control.Height() / 2});
        system.InjectMouseMove(at.x, at.y);
        system.InjectMouseButton(at.x, at.y, PointerButton::Left, true);
        system.InjectMouseButton(at.x, at.y, PointerButton::Left, false);
    });
}

void KeyDownOnly(TestDisplay& display, win::UINT virtualKey)
{
    display.Then([virtualKey](WindowSystem& system) { system.InjectKey(virtualKey, true); });
}

void KeyUpOnly(TestDisplay& display, win::UINT virtualKey)
{
    display.Then([virtualKey](WindowSystem& system) { system.InjectKey(virtualKey, false); });
}

WindowDetails DescribeControl(win::HWND hwnd)
{
    WindowDetails details;
    win::UINT describe = win::RegisterWindowMessage(DescribeWindowMessageName);
    win::SendMessage(hwnd, describe, 0, reinterpret_cast<win::LPARAM>(&details));
    return details;
}

win::COLORREF ScreenColorAt(const Bitmap& screen, const TControl& control, int x, int y)
{
    win::POINT at = control.ClientToScreen({x, y});
    return ColorFromPixel(screen.At(at.x, at.y));
}

int CountScreenColor(const Bitmap& screen, const TControl& control, const win::RECT& area, win::COLORREF color)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += ScreenColorAt(screen, control, x, y) == color ? 1 : 0;
    return count;
}

} // namespace velmora::test
