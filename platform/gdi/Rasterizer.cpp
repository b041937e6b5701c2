// Scan conversion of rectangles, rounded rectangles, ellipses, polygons and lines.
#include "platform/gdi/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmora {

using win::POINT;
using win::RECT;

namespace {

// How far row `ellipseRow` of a w x h ellipse sampled at pixel centres is cut in on each
// side; each row keeps at least the ellipse's middle pixel(s).
int EllipseInset(int ellipseRow, int ellipseWidth, int ellipseHeight)
{
    const double radiusX = ellipseWidth / 2.0;
    const double radiusY = ellipseHeight / 2.0;
    const double dy = (ellipseRow + 0.5 - radiusY) / radiusY;
    const double halfSpan = radiusX * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    int inset = static_cast<int>(std::ceil(radiusX - halfSpan - 0.5 - 1e-9));
    const int middle = (ellipseWidth - 1) / 2;
    return std::clamp(inset, 0, middle);
}

// The insets of the corner ellipses drawn lately: the same rounded rectangle is often
// drawn again and again (a balloon's body three times a paint, and every paint).
constexpr int LargestKeptEllipse = 1024;
constexpr std::size_t KeptEllipses = 8;

std::shared_ptr<const std::vector<int>> EllipseInsets(int ellipseWidth, int ellipseHeight)
{
    struct Kept {
        int width;
        int height;
        std::shared_ptr<const std::vector<int>> insets;
    };
    thread_local std::vector<Kept> kept;
    for (const Kept& entry : kept) {
        if (entry.width == ellipseWidth && entry.height == ellipseHeight)
            return entry.insets;
    }
    auto insets = std::make_shared<std::vector<int>>(static_cast<std::size_t>(ellipseHeight));
    for (int row = 0; row < ellipseHeight; ++row)
        (*insets)[static_cast<std::size_t>(row)] = EllipseInset(row, ellipseWidth, ellipseHeight);
    if (kept.size() == KeptEllipses)
        kept.erase(kept.begin());
    kept.push_back(Kept{ellipseWidth, ellipseHeight, insets});
    return insets;
}

} // namespace

RoundShape::RoundShape(const RECT& box, int ellipseWidth, int ellipseHeight) : box_(box)
{
    const int width = std::max(0, box.right - box.left);
    const int height = std::max(0, box.bottom - box.top);
    ellipseWidth_ = std::clamp(ellipseWidth, 0, width);
    ellipseHeight_ = std::clamp(ellipseHeight, 0, height);
    if (ellipseHeight_ >= 2 && ellipseHeight_ <= LargestKeptEllipse)
        ellipseInsets_ = EllipseInsets(ellipseWidth_, ellipseHeight_);
}

// The corner rows are the top and bottom halves of the corner ellipse; the rows between
// are not cut in.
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
    if (ellipseInsets_)
        return (*ellipseInsets_)[static_cast<std::size_t>(ellipseRow)];
    return EllipseInset(ellipseRow, ellipseWidth_, ellipseHeight_);
}

namespace {

// Appends the part of a run inside the bounds' columns; the row is inside the bounds.
inline void AppendClippedColumns(int y, int left, int right, const RECT& bounds, std::vector<Span>& spans)
{
    left = std::max(left, bounds.left);
    right = std::min(right, bounds.right);
    if (left < right)
        spans.push_back(Span{y, left, right});
}

int VisibleTop(const RoundShape& shape, const RECT& bounds)
{
    return std::max(shape.Top(), bounds.top);
}
int VisibleBottom(const RoundShape& shape, const RECT& bounds)
{
    return std::min(shape.Bottom(), bounds.bottom);
}

} // namespace

// Each row is worked out once, and seen as the row below, the row itself and the row
// above in turn.
void SplitOutline(const RoundShape& shape, const RECT& bounds, std::vector<Span>& outline, std::vector<Span>& inside)
{
    const int top = VisibleTop(shape, bounds);
    const int bottom = VisibleBottom(shape, bounds);
    if (top >= bottom)
        return;
    const std::size_t rows = static_cast<std::size_t>(bottom - top);
    outline.reserve(outline.size() + 2 * rows);
    inside.reserve(inside.size() + rows);
    Span above = shape.Row(top - 1);
    Span row = shape.Row(top);
    for (int y = top; y < bottom; ++y) {
        const Span below = shape.Row(y + 1);
        // Inside: not at the run's ends, and covered by the rows above and below.
        const int innerLeft = std::max({row.left + 1, above.left, below.left});
        const int innerRight = std::min({row.right - 1, above.right, below.right});
        if (innerLeft >= innerRight || above.left == above.right || below.left == below.right) {
            AppendClippedColumns(y, row.left, row.right, bounds, outline);
        } else {
            AppendClippedColumns(y, row.left, innerLeft, bounds, outline);
            AppendClippedColumns(y, innerLeft, innerRight, bounds, inside);
            AppendClippedColumns(y, innerRight, row.right, bounds, outline);
        }
        above = row;
        row = below;
    }
}

void AllRows(const RoundShape& shape, const RECT& bounds, std::vector<Span>& spans)
{
    const int top = VisibleTop(shape, bounds);
    const int bottom = VisibleBottom(shape, bounds);
    if (top >= bottom)
        return;
    spans.reserve(spans.size() + static_cast<std::size_t>(bottom - top));
    for (int y = top; y < bottom; ++y) {
        const Span row = shape.Row(y);
        AppendClippedColumns(y, row.left, row.right, bounds, spans);
    }
}

namespace {

// numerator / denominator rounded down, exactly, with the remainder, for denominator > 0;
// stepping the numerator by a fixed amount keeps both without dividing again.
class ExactQuotient {
public:
    ExactQuotient(std::int64_t numerator, std::int64_t step, std::int64_t denominator) : denominator_(denominator)
    {
        quotient_ = FloorDiv(numerator, denominator);
        remainder_ = numerator - quotient_ * denominator;
        stepQuotient_ = FloorDiv(step, denominator);
        stepRemainder_ = step - stepQuotient_ * denominator;
    }

    std::int64_t Floor() const { return quotient_; }
    std::int64_t Ceil() const { return quotient_ + (remainder_ != 0 ? 1 : 0); }
    void Step()
    {
        quotient_ += stepQuotient_;
        remainder_ += stepRemainder_;
        if (remainder_ >= denominator_) {
            remainder_ -= denominator_;
            ++quotient_;
        }
    }

private:
    static std::int64_t FloorDiv(std::int64_t numerator, std::int64_t denominator)
    {
        const std::int64_t quotient = numerator / denominator;
        return numerator % denominator != 0 && numerator < 0 ? quotient - 1 : quotient;
    }

    std::int64_t denominator_;
    std::int64_t quotient_;
    std::int64_t remainder_;
    std::int64_t stepQuotient_;
    std::int64_t stepRemainder_;
};

// A non-horizontal polygon edge from its upper end a down to b, crossing rows
// a.y..b.y-1 at a.x + ceil((y - a.y) * (b.x - a.x) / (b.y - a.y)).
struct PolygonEdge {
    POINT a;
    POINT b;
    std::optional<ExactQuotient> crossing; // from the first row it crossed
};

// Most rows are crossed by two or four edges: sorted in place, without the set-up of a
// general sort.
void SortCrossings(std::vector<std::int64_t>& crossings)
{
    constexpr std::size_t FewCrossings = 16;
    if (crossings.size() > FewCrossings) {
        std::sort(crossings.begin(), crossings.end());
        return;
    }
    for (std::size_t i = 1; i < crossings.size(); ++i) {
        const std::int64_t crossing = crossings[i];
        std::size_t j = i;
        for (; j > 0 && crossings[j - 1] > crossing; --j)
            crossings[j] = crossings[j - 1];
        crossings[j] = crossing;
    }
}

} // namespace

void AppendPolygonSpans(std::span<const POINT> points, const RECT& bounds, std::vector<Span>& spans)
{
    if (points.size() < 3)
        return;
    int top = points[0].y;
    int bottom = points[0].y;
    // Kept from one polygon to the next, so that filling one allocates nothing.
    thread_local std::vector<PolygonEdge> keptEdges;
    thread_local std::vector<std::int64_t> keptCrossings;
    std::vector<PolygonEdge>& edges = keptEdges;
    std::vector<std::int64_t>& crossings = keptCrossings;
    edges.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
        POINT a = points[i];
        POINT b = points[(i + 1) % points.size()];
        top = std::min(top, a.y);
        bottom = std::max(bottom, a.y);
        if (a.y == b.y)
            continue;
        if (a.y > b.y)
            std::swap(a, b);
        edges.push_back(PolygonEdge{a, b, std::nullopt});
    }
    top = std::max(top, bounds.top);
    bottom = std::min(bottom, bounds.bottom);
    for (int y = top; y < bottom; ++y) {
        crossings.clear();
        for (PolygonEdge& edge : edges) {
            if (y < edge.a.y || y >= edge.b.y)
                continue;
            const std::int64_t dx = std::int64_t{edge.b.x} - edge.a.x;
            if (!edge.crossing)
                edge.crossing.emplace(static_cast<std::int64_t>(y - edge.a.y) * dx, dx, edge.b.y - edge.a.y);
            else
                edge.crossing->Step();
            crossings.push_back(edge.a.x + edge.crossing->Ceil());
        }
        SortCrossings(crossings);
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const std::int64_t left = std::max<std::int64_t>(crossings[i], bounds.left);
            const std::int64_t right = std::min<std::int64_t>(crossings[i + 1], bounds.right);
            if (left < right)
                spans.push_back(Span{y, static_cast<int>(left), static_cast<int>(right)});
        }
    }
}

namespace {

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

// Offset along the minor axis after each step along the major one: the nearest pixel to
// the ideal line, halves rounded away from the start, (2 * step * minor + major) div
// (2 * major).
ExactQuotient MinorOffsets(std::int64_t firstStep, std::int64_t majorLength, std::int64_t minorLength)
{
    return ExactQuotient(2 * firstStep * minorLength + majorLength, 2 * minorLength, 2 * majorLength);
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
        ExactQuotient offset = MinorOffsets(first, lengthX, lengthY);
        for (std::int64_t step = first; step <= last; ++step, offset.Step()) {
            const std::int64_t x = from.x + stepX * step;
            const std::int64_t y = from.y + stepY * offset.Floor();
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
        ExactQuotient offset = MinorOffsets(first, lengthY, lengthX);
        for (std::int64_t step = first; step <= last; ++step, offset.Step()) {
            const std::int64_t y = from.y + stepY * step;
            const std::int64_t x = from.x + stepX * offset.Floor();
            if (x < bounds.left || x >= bounds.right)
                continue;
            spans.push_back(Span{static_cast<int>(y), static_cast<int>(x), static_cast<int>(x) + 1});
        }
    }
}

} // namespace velmora
