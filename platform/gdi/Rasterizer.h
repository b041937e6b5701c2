// Turns shapes into horizontal pixel runs in bitmap coordinates, with Windows' pixel
// rules: rectangles and their rounded forms cover their box less the right column and
// bottom row, polygons fill by the alternate rule with left and top edges inside, lines
// leave out their last point. Only the rows and columns inside the given bounds are
// produced, so that shapes far outside a bitmap cost nothing.
#pragma once

#include "platform/gdi/Geometry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace velmora {

// Columns left..right-1 of row y.
struct Span {
    int y = 0;
    int left = 0;
    int right = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

// A rectangle whose corners are quarters of an ellipse (a plain rectangle for an ellipse
// of 0 x 0, an ellipse for one the size of the box). One run a row.
class RoundShape {
public:
    RoundShape(const win::RECT& box, int ellipseWidth, int ellipseHeight);

    int Top() const { return box_.top; }
    int Bottom() const { return box_.bottom; }
    bool IsEmpty() const { return box_.right <= box_.left || box_.bottom <= box_.top; }
    // The run of row y; left == right outside the shape.
    Span Row(int y) const
    {
        if (IsEmpty() || y < box_.top || y >= box_.bottom)
            return Span{y, 0, 0};
        const int inset = CornerInset(y - box_.top);
        return Span{y, box_.left + inset, box_.right - inset};
    }

private:
    int CornerInset(int row) const;

    win::RECT box_;
    int ellipseWidth_;
    int ellipseHeight_;
    // How far each row of the corner ellipse is cut in, when the ellipse is small enough
    // to keep them; shared by every shape with corners of this size.
    std::shared_ptr<const std::vector<int>> ellipseInsets_;
};

// The shape's pixels within `bounds`, split into the one-pixel outline (pixels with a
// neighbour above, below, left or right outside the shape) and the inside.
void SplitOutline(const RoundShape& shape, const win::RECT& bounds, std::vector<Span>& outline,
                  std::vector<Span>& inside);
void AllRows(const RoundShape& shape, const win::RECT& bounds, std::vector<Span>& spans);

// The pixels a polygon fills by the alternate rule; a pixel whose centre lies on a left
// or top edge is inside, on a right or bottom edge outside.
void AppendPolygonSpans(std::span<const win::POINT> points, const win::RECT& bounds, std::vector<Span>& spans);

// The pixels of a one-pixel line from `from` up to, not including, `to`.
void AppendLineSpans(win::POINT from, win::POINT to, const win::RECT& bounds, std::vector<Span>& spans);

} // namespace velmora
