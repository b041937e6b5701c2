// Clipped pixel work with raster operations.
#include "platform/gdi/Painter.h"

#include <algorithm>
#include <optional>

namespace velmora {

using win::POINT;
using win::RECT;

namespace {


int Modulo(std::int64_t value, int divisor)
{
    const std::int64_t remainder = value % divisor;
    return static_cast<int>(remainder < 0 ? remainder + divisor : remainder);
}

// The brush's pattern laid out along columns left..left+width-1, one row of pixels for
// each row of the tile, so that row kernels read the pattern like a source.
class PatternRows {
public:
    PatternRows(const Brush& brush, POINT origin, int left, int width) : origin_(origin), width_(width)
    {
        const Bitmap& tile = brush.Tile();
        tileHeight_ = tile.Height();
        rows_.resize(static_cast<std::size_t>(tileHeight_) * width);
        for (int row = 0; row < tileHeight_; ++row) {
            const Pixel* source = tile.Row(row);
            Pixel* out = rows_.data() + static_cast<std::size_t>(row) * width;
            int column = Modulo(static_cast<std::int64_t>(left) - origin.x, tile.Width());
            for (int x = 0; x < width; ++x) {
                out[x] = source[column];
                if (++column == tile.Width())
                    column = 0;
            }
        }
    }

    const Pixel* Row(int y) const
    {
        return rows_.data() + static_cast<std::size_t>(Modulo(static_cast<std::int64_t>(y) - origin_.y, tileHeight_)) * width_;
    }

private:
    POINT origin_;
    int width_;
    int tileHeight_ = 1;
    std::vector<Pixel> rows_;
};

} // namespace

void Painter::FillRect(const RECT& rect, RopTable table, const Brush& brush, POINT brushOrigin)
{
    const RopRowKernel kernel = RopRowKernelOf(table);
    for (const RECT& clip : clip_) {
        const RECT area = Overlap(rect, clip);
        if (IsEmpty(area))
            continue;
        const int width = area.right - area.left;
        if (!RopUsesPattern(table)) {
            for (int y = area.top; y < area.bottom; ++y)
                kernel(surface_.Row(y) + area.left, nullptr, nullptr, width);
            continue;
        }
        const PatternRows pattern(brush, brushOrigin, area.left, width);
        for (int y = area.top; y < area.bottom; ++y)
            kernel(surface_.Row(y) + area.left, nullptr, pattern.Row(y), width);
    }
}

void Painter::FillSpans(std::span<const Span> spans, RopTable table, const Brush& brush, POINT brushOrigin)
{
    if (spans.empty())
        return;
    const RopRowKernel kernel = RopRowKernelOf(table);
    const PatternRows pattern(brush, brushOrigin, 0, surface_.Width());
    ForEachClippedSpan(spans, [&](int y, int left, int right) {
        kernel(surface_.Row(y) + left, nullptr, pattern.Row(y) + left, right - left);
    });
}

void Painter::ColorSpans(std::span<const Span> spans, RopTable table, Pixel color)
{
    if (spans.empty())
        return;
    const RopRowKernel kernel = RopRowKernelOf(table);
    int widest = 0;
    for (const Span& span : spans)
        widest = std::max(widest, span.right - span.left);
    const std::vector<Pixel> pattern(static_cast<std::size_t>(std::min(widest, surface_.Width())), color);
    ForEachClippedSpan(spans, [&](int y, int left, int right) {
        kernel(surface_.Row(y) + left, nullptr, pattern.data(), right - left);
    });
}

void Painter::Blit(const RECT& destination, const Bitmap& source, POINT sourceTopLeft, RopTable table,
                   const Brush& brush, POINT brushOrigin)
{
    // Only where the source exists.
    const std::int64_t shiftX = static_cast<std::int64_t>(sourceTopLeft.x) - destination.left;
    const std::int64_t shiftY = static_cast<std::int64_t>(sourceTopLeft.y) - destination.top;
    RECT area = destination;
    area.left = static_cast<int>(std::max<std::int64_t>(area.left, -shiftX));
    area.top = static_cast<int>(std::max<std::int64_t>(area.top, -shiftY));
    area.right = static_cast<int>(std::min<std::int64_t>(area.right, source.Width() - shiftX));
    area.bottom = static_cast<int>(std::min<std::int64_t>(area.bottom, source.Height() - shiftY));
    if (IsEmpty(area))
        return;
    const RopRowKernel kernel = RopRowKernelOf(table);
    const bool usesSource = RopUsesSource(table);

    // A copy within one bitmap whose source and destination overlap reads from a snapshot,
    // whatever the order in which the clip rectangles are done.
    const Bitmap* from = &source;
    Bitmap snapshot;
    POINT fromOffset{static_cast<int>(shiftX), static_cast<int>(shiftY)};
    const RECT sourceArea{area.left + fromOffset.x, area.top + fromOffset.y, area.right + fromOffset.x,
                          area.bottom + fromOffset.y};
    if (usesSource && &source == &surface_ && !IsEmpty(Overlap(sourceArea, area))) {
        snapshot = Bitmap(area.right - area.left, area.bottom - area.top);
        for (int y = sourceArea.top; y < sourceArea.bottom; ++y)
            std::copy_n(source.Row(y) + sourceArea.left, snapshot.Width(), snapshot.Row(y - sourceArea.top));
        from = &snapshot;
        fromOffset = POINT{-area.left, -area.top};
    }

    for (const RECT& clip : clip_) {
        const RECT part = Overlap(area, clip);
        if (IsEmpty(part))
            continue;
        const int width = part.right - part.left;
        std::optional<PatternRows> pattern;
        if (RopUsesPattern(table))
            pattern.emplace(brush, brushOrigin, part.left, width);
        for (int y = part.top; y < part.bottom; ++y) {
            const Pixel* sourceRow = usesSource ? from->Row(y + fromOffset.y) + part.left + fromOffset.x : nullptr;
            const Pixel* patternRow = pattern ? pattern->Row(y) : nullptr;
            kernel(surface_.Row(y) + part.left, sourceRow, patternRow, width);
        }
    }
}

} // namespace velmora
