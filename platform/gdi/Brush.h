// A brush: what fills shapes and PatBlt: a solid colour, nothing (hollow) or an 8 x 8
// pattern tile taken from a bitmap.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Color.h"

namespace velmora {

class Brush {
public:
    enum class Kind { Solid, Hollow, Pattern };

    static constexpr int MaxTileSide = 8;

    static Brush Solid(win::COLORREF color);
    static Brush Hollow();
    // The bitmap's top-left 8 x 8 pixels (fewer for a smaller bitmap), copied; an empty
    // bitmap gives a hollow brush.
    static Brush Pattern(const Bitmap& source);

    Kind GetKind() const { return kind_; }
    bool IsHollow() const { return kind_ == Kind::Hollow; }
    win::COLORREF Color() const { return color_; }
    // The pattern tile; a 1 x 1 tile of the colour for a solid brush.
    const Bitmap& Tile() const { return tile_; }

private:
    Brush(Kind kind, win::COLORREF color, Bitmap tile) : kind_(kind), color_(color), tile_(std::move(tile)) {}

    Kind kind_;
    win::COLORREF color_;
    Bitmap tile_;
};

} // namespace velmora
