// A pen: the colour and style of outlines and lines. Lines are one pixel wide; the
// dashed styles draw solid.
#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiTypes.h"

namespace velmora {

class Pen {
public:
    Pen(int style, int width, win::COLORREF color)
        : style_(style), width_(width < 1 ? 1 : width), color_(color & 0x00FFFFFF)
    {}

    int Style() const { return style_; }
    int Width() const { return width_; }
    win::COLORREF Color() const { return color_; }
    bool IsNull() const { return style_ == win::PS_NULL; }

private:
    int style_;
    int width_;
    win::COLORREF color_;
};

} // namespace velmora
