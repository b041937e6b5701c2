// The non-client area of a window in the Windows 3.1 look: the border (a thin line, the
// dialog frame or the sizing frame), the caption bar with its title, the system-menu box
// at its left and the minimise and maximise boxes at its right. What the frame takes
// from the window rectangle, where a point lies on it, and how it is drawn.
#pragma once

#include "platform/user/internal/Window.h"

namespace velmora {

enum class Border { None, Thin, Dialog, Sizing };

struct FrameLayout {
    Border border = Border::None;
    int edge = 0; // border width on every side
    bool caption = false;
    bool systemMenu = false;
    bool minimizeBox = false;
    bool maximizeBox = false;
};

class Frame {
public:
    static constexpr int CaptionBarHeight = 18; // the coloured bar; a line below it

    static FrameLayout LayoutOf(win::DWORD style, win::DWORD exStyle, bool topLevel);
    static FrameLayout LayoutOf(const Window& window);
    // The client rectangle inside a window rectangle (both in the same coordinates).
    static win::RECT ClientRect(const FrameLayout& layout, const win::RECT& windowRect);

    // Rectangles in window coordinates (0, 0 at the window's top-left corner).
    static win::RECT CaptionBar(const FrameLayout& layout, const win::RECT& windowRect);
    static win::RECT SystemMenuBox(const FrameLayout& layout, const win::RECT& windowRect);
    static win::RECT MinimizeBox(const FrameLayout& layout, const win::RECT& windowRect);
    static win::RECT MaximizeBox(const FrameLayout& layout, const win::RECT& windowRect);

    // WM_NCHITTEST's answer for a point in window coordinates.
    static win::LRESULT HitTest(const Window& window, win::POINT windowPoint);

    // Draws the whole frame, or only the caption bar (what WM_NCACTIVATE repaints), on a
    // DC whose origin is the window's top-left corner; the title in `captionFont`.
    static void Paint(const Window& window, win::HDC dc, win::HFONT captionFont);
    static void PaintCaption(const Window& window, win::HDC dc, win::HFONT captionFont);

private:
    static void PaintBorder(const FrameLayout& layout, const win::RECT& bounds, bool active, win::HDC dc);
    static void PaintSystemMenuBox(const win::RECT& box, win::HDC dc);
    static void PaintSizeBox(const win::RECT& box, bool minimize, win::HDC dc);
};

} // namespace velmora
