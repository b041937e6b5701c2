// The vertical scroll bar that a list draws inside its own window, in Windows 3.1's look:
// an arrow button at each end, a square thumb of fixed size and the track between them,
// each part outlined in the window-frame colour. It knows its geometry, which part lies
// under a point and how to draw itself; the list decides what a press on a part does.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Geometry.h"

namespace velmora {

class ListScrollBar {
public:
    enum class Part { None, UpArrow, PageUp, Thumb, PageDown, DownArrow };

    // The bar's rectangle in the list's client coordinates; its width is the system's
    // scroll bar width (SM_CXVSCROLL).
    void SetBounds(const win::RECT& bounds) { bounds_ = bounds; }
    const win::RECT& Bounds() const { return bounds_; }

    // Positions run from 0 to the maximum; the position is kept inside that range.
    void SetRange(int maximum);
    void SetPosition(int position);
    int Position() const { return position_; }
    int Maximum() const { return maximum_; }

    Part HitTest(win::POINT point) const;
    // The rectangle of a part; empty for None, and for the thumb when the track has no
    // room for it.
    win::RECT PartRect(Part part) const;
    // The position at which the thumb's top row would lie at `y`.
    int PositionAtThumbTop(int y) const;

    // Draws the bar, the pressed part drawn held down (arrows) or dark (the track).
    void Paint(win::HDC dc, Part pressed) const;

    static int Width();

private:
    win::RECT TrackRect() const;
    int ThumbTop() const;
    bool ThumbFits() const;

    win::RECT bounds_{};
    int maximum_ = 0;
    int position_ = 0;
};

} // namespace velmora
