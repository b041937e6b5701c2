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
    // Combines the source pixels at sourceTopLeft onward into `destination`; parts whose
    // source lies outside the source bitmap are left alone. The source may be this
    // painter's own bitmap, overlapping the destination.
    void Blit(const win::RECT& destination, const Bitmap& source, win::POINT sourceTopLeft, RopTable table,
              const Brush& brush, win::POINT brushOrigin);

private:
    // Calls draw(y, left, right) for each part of the spans inside the clip rectangles.
    template<typename Draw>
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
