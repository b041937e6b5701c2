// Moving, sizing, showing, hiding and restacking windows: SetWindowPos and ShowWindow.
// A change is told to the window before (WM_WINDOWPOSCHANGING, which may alter it) and
// after (WM_WINDOWPOSCHANGED, whose default handling sends WM_MOVE and WM_SIZE). The
// screen is recomposed in between: what each window newly shows is invalidated, and a
// window that was shown or moved has its frame and background painted before the call
// returns.
#pragma once

#include "platform/user/internal/Window.h"

#include <optional>

namespace velmora {

class WindowSystem;

class WindowPlacement {
public:
    explicit WindowPlacement(WindowSystem& system) : system_(system) {}

    bool SetPosition(Window* window, win::HWND insertAfter, int x, int y, int width, int height, win::UINT flags);
    // WM_SHOWWINDOW is sent synchronously, before ShowWindow returns, when the window's
    // visibility changes; hiding a window that is already hidden does nothing at all.
    // Returns whether the window was visible before.
    bool Show(Window* window, int command);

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

    WindowSystem& system_;
};

} // namespace velmora
