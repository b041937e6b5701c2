// The window follows the pointer at once (the whole window moves, not an outline).
#include "platform/user/internal/MoveLoop.h"

#include "platform/user/WindowSystem.h"

namespace velmora {
namespace {

constexpr int KeyStep = 8;

} // namespace

void MoveLoop::MoveTo(int left, int top)
{
    system_.Placement().SetPosition(window_, win::HWND_TOP, left, top, 0, 0,
                                    win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

bool MoveLoop::OnKey(win::WPARAM key, const win::RECT& start)
{
    switch (key) {
    case win::VK_RETURN:
        return true;
    case win::VK_ESCAPE:
        MoveTo(start.left, start.top);
        return true;
    case win::VK_LEFT:
        MoveTo(window_->rect.left - KeyStep, window_->rect.top);
        return false;
    case win::VK_RIGHT:
        MoveTo(window_->rect.left + KeyStep, window_->rect.top);
        return false;
    case win::VK_UP:
        MoveTo(window_->rect.left, window_->rect.top - KeyStep);
        return false;
    case win::VK_DOWN:
        MoveTo(window_->rect.left, window_->rect.top + KeyStep);
        return false;
    default:
        return false;
    }
}

void MoveLoop::Run(bool byMouse, win::POINT anchor)
{
    WindowManager& manager = system_.Manager();
    WindowUse use(system_.Stack(), window_);
    const win::RECT start = window_->rect;
    manager.SetCapture(window_);
    struct Release {
        WindowManager& manager;
        Window* window;
        ~Release()
        {
            if (manager.Capture() == window)
                manager.ReleaseCapture();
        }
    } release{manager, window_};
    win::MSG message;
    while (!window_->freed && manager.Capture() == window_) {
        if (!system_.Pump().Get(message, win::HWND{}, 0, 0)) {
            win::PostQuitMessage(static_cast<int>(message.wParam)); // for the loop outside
            return;
        }
        bool mouse = message.message >= win::WM_MOUSEFIRST && message.message <= win::WM_MOUSELAST;
        bool key = message.message >= win::WM_KEYFIRST && message.message <= win::WM_KEYLAST;
        if (message.message == win::WM_MOUSEMOVE)
            MoveTo(start.left + message.pt.x - anchor.x, start.top + message.pt.y - anchor.y);
        else if (message.message == win::WM_LBUTTONUP && byMouse)
            return;
        else if (message.message == win::WM_KEYDOWN && OnKey(message.wParam, start))
            return;
        else if (!mouse && !key)
            system_.Messages().Dispatch(message); // the move owns the mouse and the keyboard while it lasts
    }
}

} // namespace velmora
