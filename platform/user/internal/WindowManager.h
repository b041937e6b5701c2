// Who has what: the active window (a top-level window, the one whose caption shows the
// active colours), the focus window (it or one of its descendants; it gets the keys), the
// capture window (it gets all mouse input), and which window lies under the pointer.
// Changing them sends Windows' messages in Windows' order: WM_NCACTIVATE and WM_ACTIVATE
// to the window losing the activation and then to the one gaining it, whose default
// handling takes the focus; WM_KILLFOCUS to the old focus window, then WM_SETFOCUS.
#pragma once

#include "platform/user/internal/Messenger.h"
#include "platform/user/internal/WindowStack.h"

#include <functional>
#include <utility>

namespace velmora {

class WindowManager {
public:
    // Activating a window raises it through `bringToTop`, which restacks it without
    // activating it (the placement's way).
    WindowManager(WindowStack& stack, Messenger& messages, std::function<void(Window*)> bringToTop)
        : stack_(stack), messages_(messages), bringToTop_(std::move(bringToTop))
    {}

    Window* Active() const;
    Window* Focus() const;
    Window* Capture() const;

    // Activates a top-level window (null: none). how is WA_ACTIVE or WA_CLICKACTIVE.
    // The window comes to the top of the z-order unless told otherwise.
    void Activate(Window* window, win::WPARAM how, bool bringToTop = true);
    // Top-level windows that activation may go to: visible, enabled, not a menu.
    bool CanActivate(const Window* window) const;
    // Null focus takes the focus away. A window in an inactive top-level window
    // activates that window first. Returns the window that had the focus.
    Window* SetFocus(Window* window);
    Window* SetCapture(Window* window);
    void ReleaseCapture();

    // The enabled, visible window under a screen point, as WM_NCHITTEST answers; windows
    // answering HTTRANSPARENT and disabled windows let the point through to what lies
    // beneath them. The desktop when nothing else is there.
    std::pair<Window*, win::LRESULT> HitTest(win::POINT screen);

    // A window (and its descendants) stops being visible or usable: activation, focus
    // and capture move away from it.
    void Hidden(Window* window);
    void Disabled(Window* window);
    void Destroyed(Window* window);

private:
    // Capture, activation and focus move away from a window that is hidden or destroyed;
    // the focus goes to its parent when the rule says the parent can still have it.
    void Leaving(Window* window, bool (*parentUsable)(const WindowStack& stack, const Window* parent));
    std::pair<Window*, win::LRESULT> HitTestIn(Window* window, win::POINT screen);
    Window* NextToActivate(const Window* leaving) const;
    bool IsWithin(const Window* ancestor, win::HWND handle) const;

    WindowStack& stack_;
    Messenger& messages_;
    std::function<void(Window*)> bringToTop_;
    win::HWND active_{};
    win::HWND focus_{};
    win::HWND capture_{};
};

} // namespace velmora
