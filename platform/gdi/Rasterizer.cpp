// Scan conversion of rectangles, rounded rectangles, ellipses, polygons and lines.
#include "platform/gdi/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace velmora {

using win::POINT;
using win::RECT;

RoundShape::RoundShape(const RECT& box, int ellipseWidth, int ellipseHeight) : box_(box)
{
    const int width = std::max(0, box.right - box.left);
    const int height = std::max(0, box.bottom - box.top);
    ellipseWidth_ = std::clamp(ellipseWidth, 0, width);
    ellipseHeight_ = std::clamp(ellipseHeight, 0, height);
}

// How far row `row` (0 = top) of the shape is cut in on each side. The corner rows are
// the top and bottom halves of a w x h ellipse sampled at pixel centres; each keeps at
// least the ellipse's middle pixel(s), so the shape always touches all four sides.
int RoundShape::CornerInset(int row) const
{
    const int height = box_.bottom - box_.top;
    const int half = ellipseHeight_ / 2;
    int ellipseRow;
    if (row < half)
        ellipseRow = row;
    else if (row >= height - half)
        ellipseRow = row - (height - ellipseHeight_);
    else
        return 0;
    const double radiusX = ellipseWidth_ / 2.0;
    const double radiusY = ellipseHeight_ / 2.0;
    const double dy = (ellipseRow + 0.5 - radiusY) / radiusY;
    const double halfSpan = radiusX * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    int inset = static_cast<int>(std::ceil(radiusX - halfSpan - 0.5 - 1e-9));
    const int middle = (ellipseWidth_ - 1) / 2;
    return std::clamp(inset, 0, middle);
}

Span RoundShape::Row(int y) const
{
    if (IsEmpty() || y < box_.top || y >= box_.bottom)
        return Span{y, 0, 0};
    const int inset = CornerInset(y - box_.top);
    return Span{y, box_.left + inset, box_.right - inset};
}

namespace {

void AppendClipped(Span span, const RECT& bounds, std::vector<Span>& spans)
{
    span.left = std::max(span.left, bounds.left);
    span.right = std::min(span.right, bounds.right);
    if (span.left < span.right && span.y >= bounds.top && span.y < bounds.bottom)
        spans.push_back(span);
}

int VisibleTop(const RoundShape& shape, const RECT& bounds) { return std::max(shape.Top(), bounds.top); }
int VisibleBottom(const RoundShape& shape, const RECT& bounds) { return std::min(shape.Bottom(), bounds.bottom); }

} // namespace

void SplitOutline(const RoundShape& shape, const RECT& bounds, std::vector<Span>& outline, std::vector<Span>& inside)
{
    for (int y = VisibleTop(shape, bounds); y < VisibleBottom(shape, bounds); ++y) {
        const Span row = shape.Row(y);
        const Span above = shape.Row(y - 1);
        const Span below = shape.Row(y + 1);
        // Inside: not at the run's ends, and covered by the rows above and below.
        const int innerLeft = std::max({row.left + 1, above.left, below.left});
        const int innerRight = std::min({row.right - 1, above.right, below.right});
        if (innerLeft >= innerRight || above.left == above.right || below.left == below.right) {
            AppendClipped(row, bounds, outline);
            continue;
        }
        AppendClipped(Span{y, row.left, innerLeft}, bounds, outline);
        AppendClipped(Span{y, innerLeft, innerRight}, bounds, inside);
        AppendClipped(Span{y, innerRight, row.right}, bounds, outline);
    }
}

void AllRows(const RoundShape& shape, const RECT& bounds, std::vector<Span>& spans)
{
    for (int y = VisibleTop(shape, bounds); y < VisibleBottom(shape, bounds); ++y)
        AppendClipped(shape.Row(y), bounds, spans);
}

namespace {

std::int64_t CeilDiv(std::int64_t numerator, std::int64_t denominator)
{
    // denominator > 0
    std::int64_t quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator > 0)
        ++quotient;
    return quotient;
}

} // namespace

std::vector<Span> PolygonSpans(std::span<const POINT> points, const RECT& bounds)
{
    std::vector<Span> spans;
    if (points.size() < 3)
        return spans;
    int top = points[0].y;
    int bottom = points[0].y;
    for (const POINT& point : points) {
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    top = std::max(top, bounds.top);
    bottom = std::min(bottom, bounds.bottom);
    std::vector<std::int64_t> crossings;
    for (int y = top; y < bottom; ++y) {
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            POINT a = points[i];
            POINT b = points[(i + 1) % points.size()];
            if (a.y == b.y)
                continue;
            if (a.y > b.y)
                std::swap(a, b);
            if (y < a.y || y >= b.y)
                continue;
            const std::int64_t numerator = static_cast<std::int64_t>(y - a.y) * (b.x - a.x);
            crossings.push_back(a.x + CeilDiv(numerator, b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const std::int64_t left = std::max<std::int64_t>(crossings[i], bounds.left);
            const std::int64_t right = std::min<std::int64_t>(crossings[i + 1], bounds.right);
            if (left < right)
                spans.push_back(Span{y, static_cast<int>(left), static_cast<int>(right)});
        }
    }
    return spans;
}

namespace {

// Offset along the minor axis after `step` steps along the major one: the nearest pixel
// to the ideal line, halves rounded away from the start.
std::int64_t MinorOffset(std::int64_t step, std::int64_t majorLength, std::int64_t minorLength)
{
    return (2 * step * minorLength + majorLength) / (2 * majorLength);
}

// The steps 0..length-1 whose major coordinate start + direction * step lies in
// [low, high).
void StepRange(int start, int direction, std::int64_t length, int low, int high, std::int64_t& first,
               std::int64_t& last)
{
    if (direction > 0) {
        first = std::max<std::int64_t>(0, static_cast<std::int64_t>(low) - start);
        last = std::min<std::int64_t>(length - 1, static_cast<std::int64_t>(high) - 1 - start);
    } else {
        first = std::max<std::int64_t>(0, static_cast<std::int64_t>(start) - (high - 1));
        last = std::min<std::int64_t>(length - 1, static_cast<std::int64_t>(start) - low);
    }
}

} // namespace

void AppendLineSpans(POINT from, POINT to, const RECT& bounds, std::vector<Span>& spans)
{
    const std::int64_t dx = static_cast<std::int64_t>(to.x) - from.x;
    const std::int64_t dy = static_cast<std::int64_t>(to.y) - from.y;
    const std::int64_t lengthX = dx < 0 ? -dx : dx;
    const std::int64_t lengthY = dy < 0 ? -dy : dy;
    const int stepX = dx < 0 ? -1 : 1;
    const int stepY = dy < 0 ? -1 : 1;
    std::int64_t first = 0;
    std::int64_t last = -1;
    if (lengthX >= lengthY && lengthX > 0) {
        StepRange(from.x, stepX, lengthX, bounds.left, bounds.right, first, last);
        for (std::int64_t step = first; step <= last; ++step) {
            const std::int64_t x = from.x + stepX * step;
            const std::int64_t y = from.y + stepY * MinorOffset(step, lengthX, lengthY);
            if (y < bounds.top || y >= bounds.bottom)
                continue;
            Span pixel{static_cast<int>(y), static_cast<int>(x), static_cast<int>(x) + 1};
            Span* previous = spans.empty() ? nullptr : &spans.back();
            if (previous && previous->y == pixel.y && previous->right == pixel.left)
                previous->right = pixel.right;
            else if (previous && previous->y == pixel.y && previous->left == pixel.right)
                previous->left = pixel.left;
            else
                spans.push_back(pixel);
        }
    } else if (lengthY > 0) {
        StepRange(from.y, stepY, lengthY, bounds.top, bounds.bottom, first, last);
        for (std::int64_t step = first; step <= last; ++step) {
            const std::int64_t y = from.y + stepY * step;
            const std::int64_t x = from.x + stepX * MinorOffset(step, lengthY, lengthX);
            if (x < bounds.left || x >= bounds.right)
                continue;
            spans.push_back(Span{static_cast<int>(y), static_cast<int>(x), static_cast<int>(x) + 1});
        }
    }
}

} // namespace velmora
