// Fills, block transfers, pixels, lines and shapes of a device context.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Painter.h"

#include <algorithm>

namespace velmora {

using win::POINT;
using win::RECT;

namespace {

// Each drawing call here turns logical coordinates into bitmap coordinates with ToSurface and
// hands the result to a Painter built for that call from the selected bitmap and EffectiveClip.
// Fills and block transfers go down as rectangles. Lines and shapes first become runs of pixels
// limited to ClipBounds, then are painted together, brush before pen. Pen, brush and raster
// operation come from state_, and LineTo also moves the current position kept there. SetPixel and
// GetPixel touch the bitmap directly, so they do their own visibility test.
constexpr RopTable PatternCopy = RopTableOf(win::PATCOPY);

// The runs of the shape being drawn, kept from one shape to the next so that drawing a
// shape allocates nothing once a few have been drawn. A thread draws one shape at a time.
struct ShapeSpans {
    std::vector<Span> outline;
    std::vector<Span> inside;
    std::vector<POINT> points;
};

ShapeSpans& ReusedShapeSpans()
{
    thread_local ShapeSpans spans;
    // clear() keeps the capacity, which is what saves the allocations. The same object is returned
    // every time, so a second call on a thread empties runs that an earlier caller still refers
    // to.
    spans.outline.clear();
    spans.inside.clear();
    spans.points.clear();
    return spans;
}

} // namespace

void DeviceContext::FillRect(const RECT& rect, const Brush& brush)
{
    if (brush.IsHollow())
        return;
    Painter(*bitmap_.object, EffectiveClip()).FillRect(ToSurface(rect), PatternCopy, brush, SurfaceBrushOrigin());
}

void DeviceContext::FrameRect(const RECT& rect, const Brush& brush)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    FillRect(RECT{rect.left, rect.top, rect.right, rect.top + 1}, brush);
    FillRect(RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, brush);
    // The sides leave out the rows the top and bottom strips have filled. For a frame from (0,0)
    // to (4,3) they cover only row 1, in columns 0 and 3.
    FillRect(RECT{rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1}, brush);
    FillRect(RECT{rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1}, brush);
}

void DeviceContext::FillRegion(const Region& region, const Brush& brush)
{
    for (RECT rect : region.Rects()) {
        // Region rectangles are in device coordinates.
        const POINT topLeft = ToLogical(POINT{rect.left, rect.top});
        // FillRect applies the mapping itself, so both corners go back to logical form first;
        // device corners would be mapped twice.
        const POINT bottomRight = ToLogical(POINT{rect.right, rect.bottom});
        FillRect(RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, brush);
    }
}

void DeviceContext::PatBlt(RECT rect, RopTable table)
{
    const Brush& brush = *state_.brush.object;
    // A hollow brush stops only operations that read the pattern. One that just inverts or
    // blackens the destination still runs.
    if (RopUsesPattern(table) && brush.IsHollow())
        return;
    Painter(*bitmap_.object, EffectiveClip()).FillRect(ToSurface(rect), table, brush, SurfaceBrushOrigin());
}

bool DeviceContext::BitBlt(RECT rect, DeviceContext* source, POINT sourceLogical, RopTable table)
{
    // This test comes before the null check, so a table that needs no source works with a null
    // source context.
    if (!RopUsesSource(table)) {
        PatBlt(rect, table);
        return true;
    }
    if (!source)
        return false;
    const Brush& brush = *state_.brush.object;
    // With a hollow brush nothing is drawn, yet the call reports success; false is kept for a
    // missing source.
    if (RopUsesPattern(table) && brush.IsHollow())
        return true;
    // The source point goes through the source context's own mapping, which may differ from this
    // one's.
    const POINT sourcePoint = source->ToSurface(sourceLogical);
    Painter(*bitmap_.object, EffectiveClip())
        .Blit(ToSurface(rect), *source->bitmap_.object, sourcePoint, table, brush, SurfaceBrushOrigin());
    return true;
}

win::COLORREF DeviceContext::SetPixel(POINT point, win::COLORREF color)
{
    // No Painter clips the write below, so this test alone keeps hidden points from reaching the
    // bitmap.
    if (!IsVisible(point))
        return win::CLR_INVALID;
    const POINT at = ToSurface(point);
    // The top byte is dropped from both the stored and the returned colour: 0x020000FF counts as
    // 0x000000FF.
    bitmap_.object->Set(at.x, at.y, PixelFromColor(color & 0x00FFFFFF));
    return color & 0x00FFFFFF;
}

win::COLORREF DeviceContext::GetPixel(POINT point)
{
    if (!IsVisible(point))
        return win::CLR_INVALID;
    const POINT at = ToSurface(point);
    return ColorFromPixel(bitmap_.object->At(at.x, at.y));
}

void DeviceContext::DrawPenSpans(std::span<const Span> spans)
{
    const Pen& pen = *state_.pen.object;
    if (pen.IsNull())
        return;
    Painter(*bitmap_.object, EffectiveClip())
        .ColorSpans(spans, RopTableOfRop2(state_.rop2), PixelFromColor(pen.Color()));
}

void DeviceContext::LineTo(POINT point)
{
    std::vector<Span> spans;
    AppendLineSpans(ToSurface(state_.position), ToSurface(point), ClipBounds(), spans);
    DrawPenSpans(spans);
    // The position moves even when a null pen draws nothing, and stays logical so that the next
    // line converts it afresh.
    state_.position = point;
}

void DeviceContext::Polyline(std::span<const POINT> points)
{
    std::vector<Span> spans;
    const RECT bounds = ClipBounds();
    // Each point is joined to the one before it, so zero or one point yields no runs. The current
    // position is neither used nor changed.
    for (std::size_t i = 1; i < points.size(); ++i)
        AppendLineSpans(ToSurface(points[i - 1]), ToSurface(points[i]), bounds, spans);
    DrawPenSpans(spans);
}

// Rectangles, rounded rectangles and ellipses: the outline on the outermost pixels,
// the brush inside; without an outline the filled figure loses its right column and
// bottom row, as on Windows.
void DeviceContext::RoundShape(const RECT& rect, int ellipseWidth, int ellipseHeight)
{
    if (rect.right < rect.left || rect.bottom < rect.top)
        return;
    const bool outlined = !state_.pen.object->IsNull();
    const Brush& brush = *state_.brush.object;
    RECT box = ToSurface(rect);
    if (!outlined) {
        --box.right;
        --box.bottom;
    }
    // The namespace is spelled out because inside this method the bare name means the method
    // itself.
    const velmora::RoundShape shape(box, ellipseWidth, ellipseHeight);
    const RECT bounds = ClipBounds();
    ShapeSpans& spans = ReusedShapeSpans();
    std::vector<Span>& outline = spans.outline;
    std::vector<Span>& inside = spans.inside;
    // Without a pen, every row goes to the brush and the outline list stays empty.
    if (outlined)
        SplitOutline(shape, bounds, outline, inside);
    else
        AllRows(shape, bounds, inside);
    if (!brush.IsHollow())
        Painter(*bitmap_.object, EffectiveClip())
            .FillSpans(inside, RopTableOfRop2(state_.rop2), brush, SurfaceBrushOrigin());
    DrawPenSpans(outline);
}

void DeviceContext::Polygon(std::span<const POINT> points)
{
    ShapeSpans& spans = ReusedShapeSpans();
    std::vector<POINT>& surfacePoints = spans.points;
    for (const POINT& point : points)
        surfacePoints.push_back(ToSurface(point));
    const RECT bounds = ClipBounds();
    const Brush& brush = *state_.brush.object;
    // The brush goes down first so that the pen is painted last on pixels they share.
    if (!brush.IsHollow()) {
        AppendPolygonSpans(surfacePoints, bounds, spans.inside);
        Painter(*bitmap_.object, EffectiveClip())
            .FillSpans(spans.inside, RopTableOfRop2(state_.rop2), brush, SurfaceBrushOrigin());
    }
    std::vector<Span>& outline = spans.outline;
    // The modulo closes the figure: three points give edges 0-1, 1-2 and 2-0. With no points the
    // loop body, and so the division by zero, is never reached.
    for (std::size_t i = 0; i < surfacePoints.size(); ++i)
        AppendLineSpans(surfacePoints[i], surfacePoints[(i + 1) % surfacePoints.size()], bounds, outline);
    DrawPenSpans(outline);
}

} // namespace velmora
