// The screen and how windows share it. The screen is one bitmap; each window draws on it
// through a DC whose origin is the window's client (or window) origin and whose clip is
// the part of the window that can be seen, less its visible children. Nothing is kept
// off-screen for a window: when a window moves, is shown or hidden, or changes place in
// the z-order, the pixels each window newly shows are added to its update region, and it
// repaints them on WM_PAINT (WM_NCPAINT for the frame, WM_ERASEBKGND for the background
// first). So a window that answers WM_ERASEBKGND without erasing shows whatever the
// screen held beneath it. A top-level window of a CS_SAVEBITS class keeps a copy of the
// screen beneath it while it shows and puts it back when it hides, except for the parts
// that the windows beneath invalidated meanwhile, which those windows repaint.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Region.h"
#include "platform/user/internal/Messenger.h"
#include "platform/user/internal/WindowStack.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velmora {

// Told when a window's painting takes its DC and when it gives it back, so that what is
// drawn over windows outside painting (the caret) steps aside meanwhile.
struct PaintWatch {
    std::function<void(Window*)> starts;
    std::function<void(Window*)> ends;
};

class Compositor {
public:
    // The compositor sends the frame and background messages through the messenger.
    Compositor(WindowStack& stack, Messenger& messages, PaintWatch watch, int width, int height);
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    const Bitmap& Screen() const { return *screen_; }
    win::HBITMAP ScreenHandle() const { return screenHandle_; }
    std::vector<win::RECT> TakeChanges();
    void NoteChanged(const Region& screenArea);

    // Update regions. Invalidating a window that is not visible does nothing.
    void Invalidate(Window* window, const Region& clientArea, bool erase);
    void InvalidateClient(Window* window, bool erase);
    void InvalidateFrame(Window* window);
    // Splits a screen area into the window's client and frame parts and invalidates them.
    void InvalidateScreenArea(Window* window, const Region& screenArea);
    // Null validates the whole client area and the frame.
    void Validate(Window* window, const Region* clientArea);
    Window* WindowToPaint(win::HTASK task, win::HWND filter) const;

    // What each visible window shows within an area of the screen, to compare before and
    // after a change of the window tree.
    using Ownership = std::vector<std::pair<Window*, Region>>;
    Ownership OwnershipWithin(const win::RECT& screenArea) const;
    // Invalidates in each window what it shows now and did not show before. `changed`
    // (and its descendants) repaints all it shows when `repaintChanged`; `restored` is
    // screen that saved bits put back and that nobody repaints.
    void Recompose(const Ownership& before, const win::RECT& screenArea, Window* changed, bool repaintChanged,
                   const Region& restored);

    // A window drew on the screen outside painting (its caption, the caret): saved bits
    // of windows above it are stale there.
    void NoteDrawnBeneath(Window* window, const Region& screenArea);

    void SaveBitsBeneath(Window* window);
    // Puts saved screen back within the area (what the window showed); returns the part
    // restored and forgets the copy.
    Region RestoreBitsBeneath(Window* window, const Region& screenArea);
    void DiscardSavedBits(Window* window) { window->savedBits.reset(); }

    // Paints a newly shown or moved window's frame and background at once, as Windows
    // does before ShowWindow or SetWindowPos returns; WM_PAINT follows from the queue.
    void PaintFrameAndBackgroundNow(Window* window);

    // DCs on the screen. A window DC is clipped to what the window shows; the screen DC
    // to nothing. Each must be released.
    win::HDC GetDC(Window* window, bool wholeWindow);
    win::HDC GetScreenDC();
    bool ReleaseDC(win::HDC dc);
    win::HDC BeginPaint(Window* window, win::PAINTSTRUCT& paint);
    void EndPaint(Window* window, const win::PAINTSTRUCT& paint);

private:
    win::HDC MakeDC(win::POINT origin, const Region& clip);

    struct DCInUse {
        win::HDC dc{};
        Region clip;
    };

    WindowStack& stack_;
    Messenger& messages_;
    PaintWatch watch_;
    win::HBITMAP screenHandle_{};
    std::shared_ptr<Bitmap> screen_;
    Region changes_;
    std::vector<win::HDC> idleDCs_;
    std::vector<DCInUse> dcsInUse_;
};

} // namespace velmora
