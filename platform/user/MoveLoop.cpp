// The window follows the pointer at once (the whole window moves, not an outline).
#include "platform/user/MoveLoop.h"

#include "platform/user/WindowSystem.h"

namespace velmora {
namespace {

// Pixels the window moves for each press of an arrow key.
constexpr int KeyStep = 8;

} // namespace

// The flags keep size, stacking order and activation as they are, so HWND_TOP and the two zeros
// have no effect.
void MoveLoop::MoveTo(int left, int top)
{
    system_.Placement().SetPosition(window_, win::HWND_TOP, left, top, 0, 0,
                                    win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

// A message loop inside the caller's, which returns when the move is over. It ends on Enter, Esc,
// the button's release in a move by mouse, WM_QUIT, the loss of the capture or the end of the
// window. The anchor is the pointer position the move is measured from.
void MoveLoop::Run(bool byMouse, win::POINT anchor)
{
    WindowManager& manager = system_.Manager();
    // Dispatched messages can destroy the window; this keeps the object readable, so that the loop
    // can still test freed.
    WindowUse use(system_.Stack(), window_);
    const win::RECT start = window_->rect;
    manager.SetCapture(window_);
    // Runs on every way out of the loop. The capture is released only if this window still has it,
    // so one that another window has taken meanwhile is left alone.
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
            win::PostQuitMessage(static_cast<int>(message.wParam));  // for the loop outside
            return;
        }
        switch (message.message) {
        case win::WM_MOUSEMOVE:
            // Measured from the start and not from the last step, so rounding or skipped moves
            // don't add up: start.left 100, anchor 130 and pointer 150 give 120. A pointer move
            // therefore also overrides earlier arrow key steps.
            MoveTo(start.left + message.pt.x - anchor.x, start.top + message.pt.y - anchor.y);
            break;
        case win::WM_LBUTTONUP:
            // A move begun from the keyboard ignores the button and goes on until Enter or Esc.
            if (byMouse)
                return;
            break;
        case win::WM_KEYDOWN:
            switch (message.wParam) {
            case win::VK_RETURN:
                return;
            case win::VK_ESCAPE:
                MoveTo(start.left, start.top);
                return;
            case win::VK_LEFT:
                // Arrow keys step from where the window is now, not from the start.
                MoveTo(window_->rect.left - KeyStep, window_->rect.top);
                break;
            case win::VK_RIGHT:
                MoveTo(window_->rect.left + KeyStep, window_->rect.top);
                break;
            case win::VK_UP:
                MoveTo(window_->rect.left, window_->rect.top - KeyStep);
                break;
            case win::VK_DOWN:
                MoveTo(window_->rect.left, window_->rect.top + KeyStep);
                break;
            default:
                break;
            }
            break;
        case win::WM_KEYUP:
        case win::WM_CHAR:
        case win::WM_SYSKEYDOWN:
        case win::WM_SYSKEYUP:
        case win::WM_SYSCHAR:
        case win::WM_LBUTTONDOWN:
        case win::WM_RBUTTONDOWN:
        case win::WM_RBUTTONUP:
            break;  // the move owns the keyboard and the mouse while it lasts
        default:
            // Painting, timers and the like go on during the move, so that windows uncovered by it
            // are redrawn.
            system_.Messages().Dispatch(message);
            break;
        }
    }
}

} // namespace velmora
