// The window follows the pointer at once (the whole window moves, not an outline).
#include "platform/user/internal/MoveLoop.h"

namespace velmora {
namespace {

constexpr int KeyStep = 8;

} // namespace

void MoveLoop::MoveTo(Window* window, int left, int top)
{
    placement_.SetPosition(window, win::HWND_TOP, left, top, 0, 0,
                           win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

bool MoveLoop::OnKey(Window* window, win::WPARAM key, const win::RECT& start)
{
    switch (key) {
    case win::VK_RETURN:
        return true;
    case win::VK_ESCAPE:
        MoveTo(window, start.left, start.top);
        return true;
    case win::VK_LEFT:
        MoveTo(window, window->rect.left - KeyStep, window->rect.top);
        return false;
    case win::VK_RIGHT:
        MoveTo(window, window->rect.left + KeyStep, window->rect.top);
        return false;
    case win::VK_UP:
        MoveTo(window, window->rect.left, window->rect.top - KeyStep);
        return false;
    case win::VK_DOWN:
        MoveTo(window, window->rect.left, window->rect.top + KeyStep);
        return false;
    default:
        return false;
    }
}

void MoveLoop::Run(Window* window, bool byMouse, win::POINT anchor)
{
    WindowUse use(stack_, window);
    const win::RECT start = window->rect;
    manager_.SetCapture(window);
    struct Release {
        WindowManager& manager;
        Window* window;
        ~Release()
        {
            if (manager.Capture() == window)
                manager.ReleaseCapture();
        }
    } release{manager_, window};
    win::MSG message;
    while (!window->freed && manager_.Capture() == window) {
        if (!pump_.Get(message, win::HWND{}, 0, 0)) {
            win::PostQuitMessage(static_cast<int>(message.wParam)); // for the loop outside
            return;
        }
        bool mouse = message.message >= win::WM_MOUSEFIRST && message.message <= win::WM_MOUSELAST;
        bool key = message.message >= win::WM_KEYFIRST && message.message <= win::WM_KEYLAST;
        if (message.message == win::WM_MOUSEMOVE)
            MoveTo(window, start.left + message.pt.x - anchor.x, start.top + message.pt.y - anchor.y);
        else if (message.message == win::WM_LBUTTONUP && byMouse)
            return;
        else if (message.message == win::WM_KEYDOWN && OnKey(window, message.wParam, start))
            return;
        else if (!mouse && !key)
            messages_.Dispatch(message); // the move owns the mouse and the keyboard while it lasts
    }
}

} // namespace velmora
