// The pixel work behind every drawing operation: fills, runs and block transfers on one
// bitmap, in bitmap coordinates, kept inside a list of clip rectangles and combined with
// the destination by a raster operation.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/RasterOp.h"
#include "platform/gdi/Rasterizer.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

class Painter {
public:
    // The clip rectangles must lie inside the bitmap and not overlap.
    Painter(Bitmap& surface, std::span<const win::RECT> clip) : surface_(surface), clip_(clip) {}

    // The brush's pattern is anchored so that tile pixel (0, 0) falls on brushOrigin.
    void FillRect(const win::RECT& rect, RopTable table, const Brush& brush, win::POINT brushOrigin);
    void FillSpans(std::span<const Span> spans, RopTable table, const Brush& brush, win::POINT brushOrigin);
    void ColorSpans(std::span<const Span> spans, RopTable table, Pixel color);
    // Sets the pixels of a width x height mask (one byte a pixel, row by row, non-zero
    // where it has ink) with its top-left at topLeft to the colour: how text lays down
    // its glyphs.
    void InkPixels(const std::uint8_t* mask, int width, int height, win::POINT topLeft, Pixel color);
    // Combines the source pixels at sourceTopLeft onward into `destination`; parts whose
    // source lies outside the source bitmap are left alone. The source may be this
    // painter's own bitmap, overlapping the destination.
    void Blit(const win::RECT& destination, const Bitmap& source, win::POINT sourceTopLeft, RopTable table,
              const Brush& brush, win::POINT brushOrigin);

private:
    // Whether drawing the area writes every pixel of the bitmap.
    bool CoversSurface(const win::RECT& area) const;
    // Calls run(pixels, count) for each row of the area (inside the bitmap), or once for
    // all of them when they are whole rows, which follow one another in memory.
    template <typename Run>
    void ForEachRun(const win::RECT& area, Run run)
    {
        const int width = area.right - area.left;
        if (area.left == 0 && width == surface_.Width()) {
            run(surface_.Row(area.top), width * (area.bottom - area.top));
            return;
        }
        for (int y = area.top; y < area.bottom; ++y)
            run(surface_.Row(y) + area.left, width);
    }
    // Calls draw(y, left, right) for each part of the spans inside the clip rectangles.
    template <typename Draw>
    void ForEachClippedSpan(std::span<const Span> spans, Draw draw) const
    {
        for (const Span& span : spans) {
            for (const win::RECT& clip : clip_) {
                if (span.y < clip.top || span.y >= clip.bottom)
                    continue;
                const int left = std::max(span.left, clip.left);
                const int right = std::min(span.right, clip.right);
                if (left < right)
                    draw(span.y, left, right);
            }
        }
    }

    Bitmap& surface_;
    std::span<const win::RECT> clip_;
};

} // namespace velmora
