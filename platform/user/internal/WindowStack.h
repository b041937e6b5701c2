// The window tree and its z-order: the handle table, the desktop at the root, each
// window's children from top to bottom, topmost windows above all others, owned windows
// above their owners, and the geometry that follows from it (screen rectangles and the
// visible part of each window).
#pragma once

#include "platform/gdi/Region.h"
#include "platform/user/internal/Window.h"

#include <functional>
#include <memory>
#include <vector>

namespace velmora {

class WindowStack {
public:
    WindowStack(int screenWidth, int screenHeight);
    ~WindowStack();
    WindowStack(const WindowStack&) = delete;
    WindowStack& operator=(const WindowStack&) = delete;

    Window* Desktop() const { return desktop_; }
    // The live window of a handle; null for the null handle, a freed one or a special value.
    Window* Find(win::HWND handle) const;

    // A new record with a fresh handle, not yet in the tree. Null when no handle is left.
    Window* Allocate();
    // Takes the window out of the tree and the handle table. The record itself goes when
    // no call into it is under way any more (see WindowUse).
    void Free(Window* window);
    // Frees every window but the desktop without telling them, children before parents.
    void FreeAll();

    // Places a window among its parent's children. insertAfter is HWND_TOP, HWND_BOTTOM,
    // HWND_TOPMOST, HWND_NOTOPMOST or a sibling to go just below; a top-level window stays
    // in its band (topmost or not), and windows it owns come along above it when it rises.
    void Link(Window* window, Window* parent, win::HWND insertAfter);
    void Unlink(Window* window);
    bool IsOnTop(const Window* window) const;

    std::vector<Window*> TopLevelWindows() const { return desktop_->children; }
    // Every window below the desktop, parents before their children, top first.
    void ForEachWindow(const std::function<void(Window*)>& visit) const;
    bool IsDescendant(const Window* ancestor, const Window* window) const;
    Window* TopLevelOf(Window* window) const;

    // WS_VISIBLE on the window and every ancestor.
    bool IsVisible(const Window* window) const;
    // WS_DISABLED on neither the window nor any ancestor.
    bool IsEnabledWithAncestors(const Window* window) const;
    win::POINT ClientOrigin(const Window* window) const;
    win::RECT ScreenRect(const Window* window) const;
    win::RECT ScreenClientRect(const Window* window) const;

    // The part of the screen where the window (frame and client, children included) can
    // be seen: inside every ancestor's client area and not under a sibling above it or
    // above any ancestor. Empty for a window that is not visible.
    Region VisibleRegion(const Window* window) const;
    // The visible region less the visible children: the pixels the window itself shows.
    Region OwnRegion(const Window* window) const;
    // Is window a above window b on the screen (top-level windows compared by their
    // top-level ancestors, the desktop lowest of all)?
    bool IsAbove(const Window* a, const Window* b) const;

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void ReleaseRecord(Window* window);
    std::size_t BandStart(const Window* parent, const Window* window) const;
    void RaiseOwned(Window* owner);

    friend class WindowUse;

    int width_;
    int height_;
    std::vector<std::unique_ptr<Window>> slots_;
    std::vector<std::unique_ptr<Window>> released_;
    Window* desktop_ = nullptr;
    std::uint16_t nextHandle_;
};

// Keeps a window's record alive while a call into it is under way, so that a window may
// destroy itself inside its own message handling.
class WindowUse {
public:
    WindowUse(WindowStack& stack, Window* window) : stack_(stack), window_(window) { ++window_->busy; }
    ~WindowUse();
    WindowUse(const WindowUse&) = delete;
    WindowUse& operator=(const WindowUse&) = delete;

private:
    WindowStack& stack_;
    Window* window_;
};

} // namespace velmora
