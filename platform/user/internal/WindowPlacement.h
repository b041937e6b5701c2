// Moving, sizing, showing, hiding and restacking windows: SetWindowPos and ShowWindow.
// A change is told to the window before (WM_WINDOWPOSCHANGING, which may alter it) and
// after (WM_WINDOWPOSCHANGED, whose default handling sends WM_MOVE and WM_SIZE). The
// screen is recomposed in between: what each window newly shows is invalidated, and a
// window that was shown or moved has its frame and background painted before the call
// returns.
#pragma once

#include "platform/user/internal/Compositor.h"
#include "platform/user/internal/Messenger.h"
#include "platform/user/internal/WindowManager.h"
#include "platform/user/internal/WindowStack.h"

#include <optional>

namespace velmora {

class WindowPlacement {
public:
    WindowPlacement(WindowStack& stack, Messenger& messages, WindowManager& manager, Compositor& compositor)
        : stack_(stack), messages_(messages), manager_(manager), compositor_(compositor)
    {}

    bool SetPosition(Window* window, win::HWND insertAfter, int x, int y, int width, int height, win::UINT flags);
    // WM_SHOWWINDOW is sent synchronously, before ShowWindow returns, when the window's
    // visibility changes; hiding a window that is already hidden does nothing at all.
    // Returns whether the window was visible before.
    bool Show(Window* window, int command);
    // To the top of its siblings, neither moved nor activated (what activation asks for).
    void BringToTop(Window* window);

private:
    // A change as the window agreed to it in WM_WINDOWPOSCHANGING.
    struct Change {
        win::HWND insertAfter{};
        win::UINT flags = 0;
        win::RECT rect{};
        win::RECT client{};
        bool moved = false;
        bool resized = false;
        bool showing = false;
        bool hiding = false;
        // Shown, moved or resized: the window repaints all it shows.
        bool Repaints() const { return showing || moved || resized || (flags & win::SWP_FRAMECHANGED); }
    };

    std::optional<Change> AskWindow(Window* window, win::HWND insertAfter, int x, int y, int width, int height,
                                    win::UINT flags);
    void Apply(Window* window, const Change& change);
    win::RECT ClientRectFor(Window* window, const win::RECT& rect, bool recalculate);

    WindowStack& stack_;
    Messenger& messages_;
    WindowManager& manager_;
    Compositor& compositor_;
};

} // namespace velmora
