// Clipped pixel work with raster operations.
#include "platform/gdi/Painter.h"

#include "platform/gdi/GdiTypes.h"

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

constexpr RopTable PatternCopy = RopTableOf(win::PATCOPY);

// The brush's pattern laid out along columns left..left+width-1, one row of pixels for
// each row of the tile, so that row kernels read the pattern like a source. Each row is
// one period of the tile's row, starting at the tile column under `left`, then copies of
// what is laid out already.
class PatternRows {
public:
    PatternRows(const Brush& brush, POINT origin, int left, int width) : origin_(origin), width_(width)
    {
        const Bitmap& tile = brush.Tile();
        tileHeight_ = tile.Height();
        const int tileWidth = tile.Width();
        rows_.resize(static_cast<std::size_t>(tileHeight_) * width);
        const int firstColumn = Modulo(static_cast<std::int64_t>(left) - origin.x, tileWidth);
        for (int row = 0; row < tileHeight_; ++row) {
            const Pixel* source = tile.Row(row);
            Pixel* out = rows_.data() + static_cast<std::size_t>(row) * width;
            const int period = std::min(width, tileWidth);
            for (int x = 0, column = firstColumn; x < period; ++x) {
                out[x] = source[column];
                if (++column == tileWidth)
                    column = 0;
            }
            for (int done = period; done < width;) {
                const int count = std::min(done, width - done);
                std::copy_n(out, count, out + done);
                done += count;
            }
        }
    }

    const Pixel* Row(int y) const { return TileRow(TileRowOf(y)); }
    // Rows in order: the tile row of y, then each next one (wrapping at TileHeight()).
    int TileRowOf(int y) const { return Modulo(static_cast<std::int64_t>(y) - origin_.y, tileHeight_); }
    int TileHeight() const { return tileHeight_; }
    const Pixel* TileRow(int tileRow) const { return rows_.data() + static_cast<std::size_t>(tileRow) * width_; }

private:
    POINT origin_;
    int width_;
    int tileHeight_ = 1;
    std::vector<Pixel> rows_;
};

// Long runs of one colour (the inside of a shape) are bound by how fast stores can issue;
// four stores to an iteration keep the loop's own work from slowing them.
inline void FillRun(Pixel* pixels, int count, Pixel color)
{
#pragma GCC unroll 4
    for (int i = 0; i < count; ++i)
        pixels[i] = color;
}

// A brush that is one colour everywhere: a solid brush's 1 x 1 tile.
bool IsOneColor(const Brush& brush)
{
    return brush.Tile().Width() == 1 && brush.Tile().Height() == 1;
}

} // namespace

bool Painter::CoversSurface(const RECT& area) const
{
    const RECT all{0, 0, surface_.Width(), surface_.Height()};
    return clip_.size() == 1 && clip_[0] == all && Overlap(area, all) == all;
}

void Painter::FillRect(const RECT& rect, RopTable table, const Brush& brush, POINT brushOrigin)
{
    if (!RopUsesDestination(table) && CoversSurface(rect))
        surface_.WillOverwriteAll();
    const RopRowKernel kernel = RopRowKernelOf(table);
    // One colour whatever was there: a solid brush's PATCOPY, BLACKNESS, WHITENESS.
    std::optional<Pixel> color;
    if (table == PatternCopy && IsOneColor(brush))
        color = brush.Tile().Row(0)[0];
    else if (!RopUsesPattern(table) && !RopUsesDestination(table))
        color = ApplyRop(table, 0, 0, 0);
    for (const RECT& clip : clip_) {
        const RECT area = Overlap(rect, clip);
        if (IsEmpty(area))
            continue;
        if (color) {
            ForEachRun(area, [&](Pixel* pixels, int count) { FillRun(pixels, count, *color); });
            continue;
        }
        if (!RopUsesPattern(table)) {
            ForEachRun(area, [&](Pixel* pixels, int count) { kernel(pixels, nullptr, nullptr, count); });
            continue;
        }
        const int width = area.right - area.left;
        const PatternRows pattern(brush, brushOrigin, area.left, width);
        for (int y = area.top, tileRow = pattern.TileRowOf(area.top); y < area.bottom; ++y) {
            kernel(surface_.Row(y) + area.left, nullptr, pattern.TileRow(tileRow), width);
            if (++tileRow == pattern.TileHeight())
                tileRow = 0;
        }
    }
}

void Painter::FillSpans(std::span<const Span> spans, RopTable table, const Brush& brush, POINT brushOrigin)
{
    if (spans.empty())
        return;
    if (IsOneColor(brush)) {
        ColorSpans(spans, table, brush.Tile().Row(0)[0]);
        return;
    }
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
    if (table == PatternCopy) {
        ForEachClippedSpan(spans,
                           [&](int y, int left, int right) { FillRun(surface_.Row(y) + left, right - left, color); });
        return;
    }
    const RopRowKernel kernel = RopRowKernelOf(table);
    int widest = 0;
    for (const Span& span : spans)
        widest = std::max(widest, span.right - span.left);
    const std::vector<Pixel> pattern(static_cast<std::size_t>(std::min(widest, surface_.Width())), color);
    ForEachClippedSpan(spans, [&](int y, int left, int right) {
        kernel(surface_.Row(y) + left, nullptr, pattern.data(), right - left);
    });
}

void Painter::InkPixels(const std::uint8_t* mask, int width, int height, POINT topLeft, Pixel color)
{
    const RECT box{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
    for (const RECT& clip : clip_) {
        const RECT area = Overlap(box, clip);
        for (int y = area.top; y < area.bottom; ++y) {
            const std::uint8_t* ink = mask + static_cast<std::size_t>(y - box.top) * width;
            Pixel* row = surface_.Row(y);
            for (int x = area.left; x < area.right; ++x) {
                if (ink[x - box.left])
                    row[x] = color;
            }
        }
    }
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
    if (!RopUsesDestination(table) && &source != &surface_ && CoversSurface(area))
        surface_.WillOverwriteAll();

    // A copy within one bitmap whose source and destination overlap reads from a snapshot,
    // whatever the order in which the clip rectangles are done.
    const Bitmap* from = &source;
    Bitmap snapshot;
    POINT fromOffset{static_cast<int>(shiftX), static_cast<int>(shiftY)};
    const RECT sourceArea{area.left + fromOffset.x, area.top + fromOffset.y, area.right + fromOffset.x,
                          area.bottom + fromOffset.y};
    if (usesSource && &source == &surface_ && !IsEmpty(Overlap(sourceArea, area))) {
        snapshot = Bitmap(area.right - area.left, area.bottom - area.top);
        snapshot.WillOverwriteAll();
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
        // Whole rows of both bitmaps follow one another in memory: one run.
        if (!RopUsesPattern(table) && part.left == 0 && width == surface_.Width() &&
            (!usesSource || (part.left + fromOffset.x == 0 && width == from->Width()))) {
            const Pixel* sourceRun = usesSource ? from->Row(part.top + fromOffset.y) : nullptr;
            kernel(surface_.Row(part.top), sourceRun, nullptr, width * (part.bottom - part.top));
            continue;
        }
        std::optional<PatternRows> pattern;
        if (RopUsesPattern(table))
            pattern.emplace(brush, brushOrigin, part.left, width);
        for (int y = part.top, tileRow = pattern ? pattern->TileRowOf(part.top) : 0; y < part.bottom; ++y) {
            const Pixel* sourceRow = usesSource ? from->Row(y + fromOffset.y) + part.left + fromOffset.x : nullptr;
            const Pixel* patternRow = pattern ? pattern->TileRow(tileRow) : nullptr;
            kernel(surface_.Row(y) + part.left, sourceRow, patternRow, width);
            if (pattern && ++tileRow == pattern->TileHeight())
                tileRow = 0;
        }
    }
}

} // namespace velmora
