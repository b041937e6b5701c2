// Text output of a device context: TextOut and DrawText.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Painter.h"
#include "platform/gdi/TextLayout.h"

#include <algorithm>
#include <climits>

namespace velmora {

using win::POINT;
using win::RECT;

namespace {

// TextOut and DrawText both come down to DrawRun, which paints one line of text from the top-left
// corner of its cell. TextOut finds that corner from the alignment flags and can move the current
// position; DrawText has LayOutText break the text into lines, then either measures them or places
// each one. ExtTextOut adds a background rectangle and clipping around TextOut. Clipping to a
// rectangle goes through ClippedTo, which sets textClip_ for the length of one drawing step.
// Positions are summed in 64 bits and clamped to int before they are mapped.
constexpr RopTable PatternCopy = RopTableOf(win::PATCOPY);

// Sums of caller coordinates and text sizes, kept inside int.
int Clamped(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// Past this column no bitmap has pixels; the rest of a very long line is not laid down.
constexpr int FarRight = 1 << 26;

// The row of underlines: just below the baseline, inside the character cell.
int UnderlineRow(const win::TEXTMETRIC& metrics, int top)
{
    // With an ascent of 13 and a height of 16 the line is on row 14 of the cell; with a height of
    // 13 it moves up to row 12, the last one. A zero height gives the top row.
    return top + std::min(metrics.tmAscent + 1, std::max(metrics.tmHeight - 1, 0));
}

} // namespace

// One line of text with its cell's top-left at `topLeft` (bitmap coordinates): the
// background cell when opaque, the glyphs, then underlines and strike-out.
void DeviceContext::DrawRun(const Font& font, POINT topLeft, std::string_view text,
                            const std::vector<std::size_t>& underlined, bool expandTabs)
{
    const win::TEXTMETRIC& metrics = font.Metrics();
    // Measured with the same tab setting as the loop below, so that the background and the
    // full-width lines match the glyphs.
    const int width = MeasureRun(text, font, expandTabs);
    Painter painter(*bitmap_.object, EffectiveClip());
    // The background must precede the glyphs, which it would otherwise cover. In other modes the
    // bitmap shows through between them.
    if (state_.backgroundMode == win::OPAQUE) {
        std::vector<Span> cell;
        for (int y = topLeft.y; y < topLeft.y + metrics.tmHeight; ++y)
            cell.push_back(Span{y, topLeft.x, topLeft.x + width});
        painter.ColorSpans(cell, PatternCopy, PixelFromColor(state_.backgroundColor));
    }
    // Glyphs go down as they come; the lines under and through them, all in the one text
    // colour, after them.
    std::vector<Span> ink;
    const Pixel textColor = PixelFromColor(state_.textColor);
    const int baseline = topLeft.y + metrics.tmAscent;
    const int underline = UnderlineRow(metrics, topLeft.y);
    // The lower bound of 1 keeps the tab division below from dividing by zero when the average
    // width is 0.
    const int tabStop = std::max(1, 8 * metrics.tmAveCharWidth);
    int penX = topLeft.x;
    for (std::size_t i = 0; i < text.size() && penX < FarRight; ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        if (code == '\t' && expandTabs) {
            // Stops are counted from the start of the line, and a tab always advances. With stops
            // 40 apart, a pen 12 columns in moves to 40, and one already at 40 moves to 80.
            penX = topLeft.x + ((penX - topLeft.x) / tabStop + 1) * tabStop;
            continue;
        }
        const Glyph& glyph = font.GlyphOf(code);
        painter.InkPixels(glyph.ink.data(), glyph.width, glyph.height, POINT{penX + glyph.left, baseline - glyph.top},
                          textColor);
        // The entries of `underlined` are byte positions in `text`. The overhang is taken off the
        // advance so that the line leaves out the extra column of an emboldened glyph: an advance
        // of 9 gives 8 columns.
        if (std::find(underlined.begin(), underlined.end(), i) != underlined.end())
            ink.push_back(Span{underline, penX, penX + glyph.advance - metrics.tmOverhang});
        penX += glyph.advance;
    }
    if (font.Underline())
        ink.push_back(Span{underline, topLeft.x, topLeft.x + width});
    if (font.StrikeOut()) {
        const int row = baseline - (metrics.tmAscent - metrics.tmInternalLeading) / 3;
        ink.push_back(Span{row, topLeft.x, topLeft.x + width});
    }
    painter.ColorSpans(ink, PatternCopy, textColor);
}

void DeviceContext::TextOut(POINT point, std::string_view text)
{
    const Font& font = state_.font.object->Realized();
    const win::TEXTMETRIC& metrics = font.Metrics();
    const int width = MeasureRun(text, font, false);
    const bool updatePosition = (state_.textAlign & win::TA_UPDATECP) != 0;
    // With TA_UPDATECP the caller's point is ignored and text starts at the current position.
    POINT origin = updatePosition ? state_.position : point;
    std::int64_t cellX = origin.x;
    std::int64_t cellY = origin.y;
    // TA_CENTER contains the TA_RIGHT bit, so the field is masked out whole and compared; a test
    // of single bits would take centred text for right-aligned. TA_BASELINE and TA_BOTTOM overlap
    // in the same way.
    const win::UINT horizontal = state_.textAlign & win::TA_CENTER;
    if (horizontal == win::TA_CENTER)
        cellX -= width / 2;
    else if (horizontal == win::TA_RIGHT)
        cellX -= width;
    const win::UINT vertical = state_.textAlign & win::TA_BASELINE;
    if (vertical == win::TA_BASELINE)
        cellY -= metrics.tmAscent;
    else if (vertical == win::TA_BOTTOM)
        cellY -= metrics.tmHeight;
    DrawRun(font, ToSurface(POINT{Clamped(cellX), Clamped(cellY)}), text, {}, false);
    if (updatePosition) {
        // The position moves from the reference point, not from the shifted cell: forward for left
        // alignment, back for right. Centred text leaves it where it was.
        if (horizontal == win::TA_LEFT)
            origin.x = Clamped(std::int64_t{origin.x} + width);
        else if (horizontal == win::TA_RIGHT)
            origin.x = Clamped(std::int64_t{origin.x} - width);
        state_.position = origin;
    }
}

// Runs `draw` with the program's clip narrowed to `rect` (logical), then puts the clip
// back, also when drawing fails.
template <typename Draw>
void DeviceContext::ClippedTo(const RECT& rect, Draw draw)
{
    struct Restore {
        DeviceContext& dc;
        ~Restore()
        {
            // The clip is cleared, not set back to an earlier value, so calls must not nest: an
            // inner one would end the outer one's clipping. ClipChanged has to follow each change
            // of textClip_.
            dc.textClip_.reset();
            dc.ClipChanged();
        }
    } restore{*this};
    // Set only once `restore` exists, so that an exception from here on still clears it.
    textClip_ = ToDevice(rect);
    ClipChanged();
    draw();
}

void DeviceContext::ExtTextOut(POINT point, win::UINT options, const RECT* rect, std::string_view text)
{
    // The whole rectangle is filled before the text, whatever the background mode. Without a
    // rectangle both options are ignored.
    if (rect && (options & win::ETO_OPAQUE))
        FillRect(*rect, Brush::Solid(state_.backgroundColor));
    if (rect && (options & win::ETO_CLIPPED))
        ClippedTo(*rect, [&] { TextOut(point, text); });
    else
        TextOut(point, text);
}

int DeviceContext::DrawText(std::string_view text, RECT* rect, win::UINT format)
{
    if (!rect)
        return 0;
    const Font& font = state_.font.object->Realized();
    const win::TEXTMETRIC& metrics = font.Metrics();
    // The subtraction is done in 64 bits because edges far apart can overflow int.
    const int width =
        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{rect->right} - rect->left, INT_MIN / 2, INT_MAX / 2));
    const std::int64_t left = rect->left;
    const std::int64_t top = rect->top;
    const std::vector<TextLine> lines = LayOutText(text, format, width, font);
    const int lineHeight = metrics.tmHeight + ((format & win::DT_EXTERNALLEADING) ? metrics.tmExternalLeading : 0);
    const int height = static_cast<int>(lines.size()) * lineHeight;
    const bool singleLine = (format & win::DT_SINGLELINE) != 0;

    // Measuring only: the caller's right and bottom edges are rewritten and nothing is drawn.
    if (format & win::DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, line.width);
        // Text wrapped onto several lines keeps the caller's width. Otherwise the right edge fits
        // the widest line: left 10 and width 42 give 52.
        const bool keepWidth = (format & win::DT_WORDBREAK) && !singleLine && lines.size() > 1;
        if (!keepWidth)
            rect->right = Clamped(left + widest);
        rect->bottom = Clamped(top + height);
        return height;
    }

    std::int64_t y = top;
    // Vertical placement applies to single-line text only. A 16-row line in a 30-row rectangle
    // starts 7 rows down; in a 10-row one it starts 3 rows above the top.
    if (singleLine && (format & win::DT_VCENTER))
        y = top + (rect->bottom - top - lineHeight) / 2;
    else if (singleLine && (format & win::DT_BOTTOM))
        y = std::int64_t{rect->bottom} - lineHeight;

    const bool expandTabs = (format & win::DT_EXPANDTABS) != 0;
    auto drawLines = [&] {
        for (const TextLine& line : lines) {
            std::int64_t x = left;
            if (format & win::DT_CENTER)
                x = left + (std::int64_t{width} - line.width) / 2;
            else if (format & win::DT_RIGHT)
                x = std::int64_t{rect->right} - line.width;
            DrawRun(font, ToSurface(POINT{Clamped(x), Clamped(y)}), line.text, line.underlined, expandTabs);
            y += lineHeight;
        }
    };
    if (format & win::DT_NOCLIP)
        drawLines();
    else
        ClippedTo(*rect, drawLines);
    return height;
}

} // namespace velmora
