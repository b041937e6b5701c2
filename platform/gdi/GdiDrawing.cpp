// The Windows drawing and text functions: thin checks in front of DeviceContext.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/RasterOp.h"
#include "platform/gdi/TextLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

namespace win {

using velmora::Brush;
using velmora::DeviceContext;
using velmora::FindDC;
using velmora::HandleValue;
using velmora::Objects;
using velmora::RopTableOf;

namespace {

// Runs a drawing step on a known DC; running out of memory fails the call instead of
// ending the session.
template <typename Step>
BOOL Draw(HDC dc, Step step)
{
    // The shared pointer keeps the DC alive until the step has finished. TRUE means only that the
    // step ran to its end: a step with a result of its own, as in BitBlt and DrawText, carries it
    // out through a captured variable.
    auto context = FindDC(dc);
    if (!context)
        return FALSE;
    try {
        step(*context);
    } catch (const std::bad_alloc&) {
        // Other exceptions, FontNotFoundError among them, pass through to the caller.
        return FALSE;
    }
    return TRUE;
}

std::shared_ptr<Brush> FindBrush(HBRUSH brush)
{
    return Objects().Get<Brush>(HandleValue(brush));
}

int Clamped(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// A rectangle from a corner and extents; a negative extent reaches left or up.
RECT FromExtent(int left, int top, int width, int height)
{
    // The sums are made in 64 bits because a corner near INT_MAX plus an extent can overflow an
    // int; Clamped then brings them back into range. With left 10 and width -4, right is 6, and
    // the result spans 6 to 10.
    const std::int64_t right = std::int64_t{left} + width;
    const std::int64_t bottom = std::int64_t{top} + height;
    return RECT{Clamped(std::min<std::int64_t>(left, right)), Clamped(std::min<std::int64_t>(top, bottom)),
                Clamped(std::max<std::int64_t>(left, right)), Clamped(std::max<std::int64_t>(top, bottom))};
}

// Any negative count, not just -1, reads up to the NUL. Null gives an empty view whatever the
// count, so the callers first reject null text with a non-zero count.
std::string_view TextOf(const char* text, int count)
{
    if (!text)
        return {};
    return count < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(count));
}

} // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    auto object = FindBrush(brush);
    if (!rect || !object)
        return FALSE;
    return Draw(dc, [&](DeviceContext& context) { context.FillRect(*rect, *object); });
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    auto object = FindBrush(brush);
    if (!rect || !object)
        return FALSE;
    return Draw(dc, [&](DeviceContext& context) { context.FrameRect(*rect, *object); });
}

BOOL InvertRect(HDC dc, const RECT* rect)
{
    if (!rect)
        return FALSE;
    // Goes straight to the DC's PatBlt. DSTINVERT depends on the destination alone, so the
    // selected brush has no effect on the result.
    return Draw(dc, [&](DeviceContext& context) { context.PatBlt(*rect, RopTableOf(DSTINVERT)); });
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    auto object = FindBrush(brush);
    auto area = Objects().Get<velmora::Region>(HandleValue(region));
    if (!object || !area)
        return FALSE;
    return Draw(dc, [&](DeviceContext& context) { context.FillRegion(*area, *object); });
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    auto context = FindDC(dc);
    return context ? context->SetPixel(POINT{x, y}, color) : CLR_INVALID;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    auto context = FindDC(dc);
    return context ? context->GetPixel(POINT{x, y}) : CLR_INVALID;
}

BOOL LineTo(HDC dc, int x, int y)
{
    return Draw(dc, [&](DeviceContext& context) { context.LineTo(POINT{x, y}); });
}

BOOL Polyline(HDC dc, const POINT* points, int count)
{
    // The count is checked before the cast below, which would turn a negative value into a huge
    // length.
    if (!points || count < 2)
        return FALSE;
    return Draw(dc, [&](DeviceContext& context) {
        context.Polyline(std::span<const POINT>(points, static_cast<std::size_t>(count)));
    });
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    // Rectangle, RoundRect and Ellipse share RoundShape and differ only in the corner ellipse they
    // pass; 0 by 0 leaves the corners square.
    return Draw(dc, [&](DeviceContext& context) { context.RoundShape(RECT{left, top, right, bottom}, 0, 0); });
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    return Draw(dc, [&](DeviceContext& context) {
        context.RoundShape(RECT{left, top, right, bottom}, ellipseWidth, ellipseHeight);
    });
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    // Asks for the largest corner ellipse an int can state, so that the corners take up the whole
    // outline and no straight edge remains.
    return Draw(dc, [&](DeviceContext& context) {
        context.RoundShape(RECT{left, top, right, bottom}, INT_MAX, INT_MAX);
    });
}

BOOL Polygon(HDC dc, const POINT* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    return Draw(dc, [&](DeviceContext& context) {
        context.Polygon(std::span<const POINT>(points, static_cast<std::size_t>(count)));
    });
}

BOOL PatBlt(HDC dc, int left, int top, int width, int height, DWORD rop)
{
    // PatBlt has no source: an operation that reads one fails, as on Windows.
    if (velmora::RopUsesSource(velmora::RopTableOf(rop)))
        return FALSE;
    // FromExtent turns negative extents round, so the area then lies left of or above the corner;
    // BitBlt below draws nothing for them.
    return Draw(dc,
                [&](DeviceContext& context) { context.PatBlt(FromExtent(left, top, width, height), RopTableOf(rop)); });
}

BOOL BitBlt(HDC destination, int left, int top, int width, int height, HDC source, int sourceLeft, int sourceTop,
            DWORD rop)
{
    // `from` may be null and is passed on as null, since an operation such as PATCOPY needs no
    // source; the DC's BitBlt decides the outcome. Holding the shared pointer here keeps the raw
    // pointer valid during the step.
    auto from = FindDC(source);
    // A negative extent copies nothing, yet counts as success when the destination is known.
    if (width < 0 || height < 0)
        return FindDC(destination) ? TRUE : FALSE;
    BOOL done = FALSE;
    const BOOL known = Draw(destination, [&](DeviceContext& context) {
        done = context.BitBlt(FromExtent(left, top, width, height), from.get(), POINT{sourceLeft, sourceTop},
                              RopTableOf(rop))
                   ? TRUE
                   : FALSE;
    });
    return known && done ? TRUE : FALSE;
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int count)
{
    if (!text && count != 0)
        return FALSE;
    return Draw(dc, [&](DeviceContext& context) { context.TextOut(POINT{x, y}, TextOf(text, count)); });
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, int count)
{
    // Null text with a count of 0 is let through, so a call can serve just to fill `rect` with the
    // background colour.
    if (!text && count != 0)
        return FALSE;
    return Draw(dc, [&](DeviceContext& context) {
        context.ExtTextOut(POINT{x, y}, options, rect, TextOf(text, count));
    });
}

int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format)
{
    if (!text && count != 0)
        return 0;
    return DrawText(dc, TextOf(text, count), rect, format);
}

int DrawText(HDC dc, std::string_view text, RECT* rect, UINT format)
{
    // Stays 0 when the DC is unknown or memory runs out, which is why Draw's own answer can be
    // ignored.
    int height = 0;
    if (!rect)
        return 0;
    Draw(dc, [&](DeviceContext& context) { height = context.DrawText(text, rect, format); });
    return height;
}

BOOL GetTextExtentPoint(HDC dc, const char* text, int count, SIZE* size)
{
    auto context = FindDC(dc);
    if (!context || !size || (!text && count != 0))
        return FALSE;
    // The height reported is the font's tmHeight whatever the text, so an empty string still
    // measures one line high.
    const velmora::Font& font = context->State().font.object->Realized();
    *size = SIZE{velmora::MeasureRun(TextOf(text, count), font, false), font.Metrics().tmHeight};
    return TRUE;
}

DWORD GetTextExtent(HDC dc, const char* text, int count)
{
    SIZE size;
    if (!GetTextExtentPoint(dc, text, count, &size))
        return 0;
    // Width goes in the low word and height in the high word: 120 by 16 pixels gives 0x00100078.
    return MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy));
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics)
{
    auto context = FindDC(dc);
    if (!context || !metrics)
        return FALSE;
    *metrics = context->State().font.object->Realized().Metrics();
    return TRUE;
}

int GetTextFace(HDC dc, int size, char* faceName)
{
    auto context = FindDC(dc);
    if (!context)
        return 0;
    const std::string& name = context->State().font.object->Realized().FaceName();
    // Without room to write, the answer is the size needed, NUL included; after a copy it leaves
    // the NUL out. For the name Arial that is 6 without a buffer, 5 with a size of 32, and 4 with
    // a size of 5, which holds only "Aria".
    if (!faceName || size <= 0)
        return static_cast<int>(name.size()) + 1;
    const std::size_t copied = std::min(name.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(faceName, name.data(), copied);
    faceName[copied] = '\0';
    return static_cast<int>(copied);
}

} // namespace win
