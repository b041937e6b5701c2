// The default handling of messages: the frame (calculating, hit-testing and painting
// it), text, erasing, activation taking the focus, the system commands (Close sends
// WM_CLOSE, whose default destroys the window), Alt+F4 and Alt+Space, and the caption
// and system-menu clicks.
#include "platform/gdi/Gdi.h"
#include "platform/user/WindowSystem.h"
#include "platform/user/internal/Frame.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace velmora {
namespace {

constexpr win::LPARAM AltHeld = win::LPARAM{1} << 29;

Window* TopLevel(WindowSystem& system, Window* window)
{
    return system.Stack().TopLevelOf(window);
}

void PaintFrame(WindowSystem& system, Window* window, bool captionOnly)
{
    Compositor& compositor = system.Compositor();
    win::HDC dc = compositor.GetDC(window, true);
    if (dc == win::HDC{})
        return;
    if (captionOnly)
        Frame::PaintCaption(*window, dc, system.CaptionFont());
    else
        Frame::Paint(*window, dc, system.CaptionFont());
    compositor.ReleaseDC(dc);
    if (captionOnly) {
        win::RECT bar = Frame::CaptionBar(Frame::LayoutOf(*window), window->rect);
        win::RECT screen = system.Stack().ScreenRect(window);
        win::OffsetRect(&bar, screen.left, screen.top);
        compositor.NoteDrawnBeneath(window, Region(bar));
    }
}

void RepaintCaption(WindowSystem& system, Window* window)
{
    if (Frame::LayoutOf(*window).caption && system.Stack().IsVisible(window))
        PaintFrame(system, window, true);
}

// The pointer over a window's own part: its class cursor in the client area, the sizing
// arrows over a sizing frame, the arrow elsewhere. A parent asked on behalf of a child
// leaves the choice to the child.
win::LRESULT SetCursorFor(Window* window, win::HWND over, win::LRESULT hit)
{
    if (over != window->handle)
        return win::FALSE;
    int cursor = win::IDC_ARROW;
    switch (hit) {
    case win::HTCLIENT:
        if (!window->windowClass || window->windowClass->cursor == win::HCURSOR{})
            return win::FALSE;
        win::SetCursor(window->windowClass->cursor);
        return win::TRUE;
    case win::HTLEFT:
    case win::HTRIGHT:
        cursor = win::IDC_SIZEWE;
        break;
    case win::HTTOP:
    case win::HTBOTTOM:
        cursor = win::IDC_SIZENS;
        break;
    case win::HTTOPLEFT:
    case win::HTBOTTOMRIGHT:
        cursor = win::IDC_SIZENWSE;
        break;
    case win::HTTOPRIGHT:
    case win::HTBOTTOMLEFT:
        cursor = win::IDC_SIZENESW;
        break;
    default:
        break;
    }
    win::SetCursor(win::LoadCursor(win::HINSTANCE{}, cursor));
    return win::TRUE;
}

win::LRESULT EraseBackground(WindowSystem& system, Window* window, win::HDC dc)
{
    win::HBRUSH brush = window->windowClass ? window->windowClass->background : win::HBRUSH{};
    auto value = static_cast<std::uint16_t>(brush);
    // As on Windows, a class background of a system colour index + 1 stands for that colour.
    if (value > 0 && value <= win::SystemColorCount)
        brush = system.SystemColorBrush(value - 1);
    if (brush == win::HBRUSH{})
        return 0;
    win::RECT client{0, 0, window->clientRect.right - window->clientRect.left,
                     window->clientRect.bottom - window->clientRect.top};
    win::FillRect(dc, &client, brush);
    return 1;
}

win::LRESULT GetText(const Window* window, win::WPARAM size, win::LPARAM lParam)
{
    char* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || size == 0)
        return 0;
    std::size_t count = std::min<std::size_t>(window->text.size(), size - 1u);
    std::memcpy(buffer, window->text.data(), count);
    buffer[count] = '\0';
    return static_cast<win::LRESULT>(count);
}

win::LRESULT SystemCommand(WindowSystem& system, Window* window, win::WPARAM command, win::LPARAM lParam)
{
    Messenger& messages = system.Messages();
    switch (command & 0xFFF0) {
    case win::SC_CLOSE:
        if (!window->windowClass || !(window->windowClass->style & win::CS_NOCLOSE))
            messages.Send(window, win::WM_CLOSE, 0, 0);
        return 0;
    case win::SC_MOUSEMENU:
    case win::SC_KEYMENU: {
        bool byKeyboard = (command & 0xFFF0) == win::SC_KEYMENU;
        if (byKeyboard && lParam != ' ')
            return 0;
        if (!Frame::LayoutOf(*window).systemMenu)
            return 0;
        win::WPARAM chosen = system.SystemMenu().Track(window, byKeyboard);
        if (chosen != 0 && !window->freed)
            messages.Send(window, win::WM_SYSCOMMAND, chosen, 0);
        return 0;
    }
    case win::SC_MOVE: {
        bool byMouse = (command & 0x000F) == win::HTCAPTION;
        system.MoveLoop().Run(window, byMouse, byMouse ? win::MAKEPOINT(lParam) : system.Input().Cursor());
        return 0;
    }
    default:
        return 0;
    }
}

win::LRESULT NonClientButtonDown(WindowSystem& system, Window* window, win::WPARAM hit, win::LPARAM lParam)
{
    switch (static_cast<win::LRESULT>(hit)) {
    case win::HTSYSMENU:
        return system.Messages().Send(window, win::WM_SYSCOMMAND, win::SC_MOUSEMENU | win::HTSYSMENU, lParam);
    case win::HTCAPTION:
        return system.Messages().Send(window, win::WM_SYSCOMMAND, win::SC_MOVE | win::HTCAPTION, lParam);
    default:
        return 0;
    }
}

void PositionChanged(WindowSystem& system, Window* window, const win::WINDOWPOS* position)
{
    if (!position)
        return;
    win::RECT client = window->clientRect;
    if (!(position->flags & win::SWP_NOSIZE))
        system.Messages().Send(window, win::WM_SIZE, win::SIZE_RESTORED,
                               win::MAKELPARAM(static_cast<win::WORD>(client.right - client.left),
                                               static_cast<win::WORD>(client.bottom - client.top)));
    if (!(position->flags & win::SWP_NOMOVE) && !window->freed)
        system.Messages().Send(
            window, win::WM_MOVE, 0,
            win::MAKELPARAM(static_cast<win::WORD>(client.left), static_cast<win::WORD>(client.top)));
}

win::LRESULT CtlColor(WindowSystem& system, win::HDC dc)
{
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_WINDOWTEXT));
    win::SetBkColor(dc, win::GetSysColor(win::COLOR_WINDOW));
    return static_cast<win::LRESULT>(system.SystemColorBrush(win::COLOR_WINDOW));
}

// The frame's messages: creation, size, hit-testing, painting, activation colours and clicks.
std::optional<win::LRESULT> FrameDefault(WindowSystem& system, Window* window, win::UINT message, win::WPARAM wParam,
                                         win::LPARAM lParam)
{
    switch (message) {
    case win::WM_NCCREATE:
        if (auto* create = reinterpret_cast<const win::CREATESTRUCT*>(lParam); create && create->lpszName)
            window->text = create->lpszName;
        return win::TRUE;
    case win::WM_NCCALCSIZE:
        if (auto* rect = reinterpret_cast<win::RECT*>(lParam))
            *rect = Frame::ClientRect(Frame::LayoutOf(*window), *rect);
        return 0;
    case win::WM_NCHITTEST: {
        win::POINT point = win::MAKEPOINT(lParam);
        win::RECT screen = system.Stack().ScreenRect(window);
        return Frame::HitTest(*window, {point.x - screen.left, point.y - screen.top});
    }
    case win::WM_NCPAINT:
        PaintFrame(system, window, false);
        return 0;
    case win::WM_NCACTIVATE:
        window->activeFrame = wParam != 0;
        RepaintCaption(system, window);
        return win::TRUE;
    case win::WM_NCLBUTTONDOWN:
        return NonClientButtonDown(system, window, wParam, lParam);
    case win::WM_NCLBUTTONDBLCLK:
        if (static_cast<win::LRESULT>(wParam) == win::HTSYSMENU)
            system.Messages().Send(window, win::WM_SYSCOMMAND, win::SC_CLOSE, lParam);
        return 0;
    default:
        return std::nullopt;
    }
}

// Keys and commands that the system acts on: Alt+F4, Alt+Space, the system commands.
std::optional<win::LRESULT> CommandDefault(WindowSystem& system, Window* window, win::UINT message, win::WPARAM wParam,
                                           win::LPARAM lParam)
{
    Messenger& messages = system.Messages();
    switch (message) {
    case win::WM_CLOSE:
        system.Lifecycle().Destroy(window);
        return 0;
    case win::WM_SYSCOMMAND:
        return SystemCommand(system, window, wParam, lParam);
    case win::WM_SYSKEYDOWN:
        if (wParam == win::VK_F4 && (lParam & AltHeld))
            messages.Send(TopLevel(system, window), win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
        return 0;
    case win::WM_SYSCHAR:
        if (wParam == ' ' && (lParam & AltHeld))
            messages.Send(TopLevel(system, window), win::WM_SYSCOMMAND, win::SC_KEYMENU, ' ');
        return 0;
    case win::WM_QUERYENDSESSION:
    case win::WM_QUERYOPEN:
        return win::TRUE;
    default:
        return std::nullopt;
    }
}

win::LRESULT DefaultFor(WindowSystem& system, Window* window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (std::optional<win::LRESULT> answer = FrameDefault(system, window, message, wParam, lParam))
        return *answer;
    if (std::optional<win::LRESULT> answer = CommandDefault(system, window, message, wParam, lParam))
        return *answer;
    Messenger& messages = system.Messages();
    switch (message) {
    case win::WM_ACTIVATE:
        if (wParam != win::WA_INACTIVE)
            system.Manager().SetFocus(window);
        return 0;
    case win::WM_MOUSEACTIVATE:
        if (window->IsChild() && window->parent)
            if (win::LRESULT answer = messages.Send(window->parent, message, wParam, lParam))
                return answer;
        return win::MA_ACTIVATE;
    case win::WM_SETCURSOR:
        if (window->IsChild() && window->parent && messages.Send(window->parent, message, wParam, lParam))
            return win::TRUE;
        return SetCursorFor(window, static_cast<win::HWND>(wParam),
                            static_cast<std::int16_t>(win::LOWORD(static_cast<win::DWORD>(lParam))));
    case win::WM_ERASEBKGND:
        return EraseBackground(system, window, static_cast<win::HDC>(wParam));
    case win::WM_PAINT: {
        win::PAINTSTRUCT paint;
        system.Compositor().BeginPaint(window, paint);
        system.Compositor().EndPaint(window, paint);
        return 0;
    }
    case win::WM_SETTEXT:
        window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        RepaintCaption(system, window);
        return win::TRUE;
    case win::WM_GETTEXT:
        return GetText(window, wParam, lParam);
    case win::WM_GETTEXTLENGTH:
        return static_cast<win::LRESULT>(window->text.size());
    case win::WM_CANCELMODE:
        if (system.Manager().Capture() == window)
            system.Manager().ReleaseCapture();
        return 0;
    case win::WM_WINDOWPOSCHANGED:
        PositionChanged(system, window, reinterpret_cast<const win::WINDOWPOS*>(lParam));
        return 0;
    case win::WM_CTLCOLOR:
        return CtlColor(system, static_cast<win::HDC>(wParam));
    default:
        return 0;
    }
}

} // namespace
} // namespace velmora

namespace win {

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    velmora::WindowSystem* system = velmora::WindowSystem::Current();
    velmora::Window* window = system ? system->Stack().Find(hwnd) : nullptr;
    if (!window)
        return 0;
    velmora::WindowUse use(system->Stack(), window);
    return velmora::DefaultFor(*system, window, message, wParam, lParam);
}

} // namespace win
