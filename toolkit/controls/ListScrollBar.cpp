// The list's own scroll bar. Windows 3.1's thumb is a square of the bar's width whatever
// the range; the outline rows of the arrows and the thumb overlap where they meet, so the
// thumb at either end shares its outline with the arrow's.
#include "toolkit/controls/ListScrollBar.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/WinUser.h"
#include "toolkit/core/Control.h"
#include "toolkit/core/ControlPaint.h"

#include <algorithm>

namespace velmora {
namespace {

// The thumb's face is one row shorter than the bar is wide: its outline rows lie outside.
int ThumbFace()
{
    return ListScrollBar::Width() - 1;
}

// A solid triangle of four rows, seven pixels at its base, centred in the face.
void DrawArrowGlyph(win::HDC dc, const win::RECT& face, bool up, bool pressed)
{
    // A pressed arrow is drawn one pixel right and down.
    const int shift = pressed ? 1 : 0;
    const int centre = face.left + 7 + shift;
    const int firstRow = face.top + 6 + shift;
    for (int row = 0; row < 4; ++row) {
        // Upwards the half widths are 0, 1, 2, 3, making rows of 1, 3, 5 and 7 pixels; downwards
        // the order is reversed.
        int halfWidth = up ? row : 3 - row;
        FillSystem(dc, {centre - halfWidth, firstRow + row, centre + halfWidth + 1, firstRow + row + 1},
                   win::COLOR_BTNTEXT);
    }
}

} // namespace

int ListScrollBar::Width()
{
    return win::GetSystemMetrics(win::SM_CXVSCROLL);
}

void ListScrollBar::SetRange(int maximum)
{
    // The list passes items less visible rows, which is negative when they all fit; that becomes
    // 0. The position is clamped again because the range may have shrunk.
    maximum_ = std::max(0, maximum);
    position_ = std::clamp(position_, 0, maximum_);
}

void ListScrollBar::SetPosition(int position)
{
    position_ = std::clamp(position, 0, maximum_);
}

win::RECT ListScrollBar::TrackRect() const
{
    const int width = Width();
    // Leaves out the outline column at the left and a square of the bar's width at either end for
    // the arrows.
    return {bounds_.left + 1, bounds_.top + width, bounds_.right, bounds_.bottom - width};
}

bool ListScrollBar::ThumbFits() const
{
    win::RECT track = TrackRect();
    // A track exactly as high as the face does not count as fitting, so a thumb that shows has at
    // least one pixel to travel.
    return track.bottom - track.top > ThumbFace();
}

int ListScrollBar::ThumbTop() const
{
    win::RECT track = TrackRect();
    int travel = track.bottom - track.top - ThumbFace();
    if (maximum_ <= 0 || travel <= 0)
        return track.top;
    // With a travel of 45, position 3 of 9 puts the thumb 45 * 3 / 9 = 15 pixels below the track's
    // top.
    return track.top + MulDiv(travel, position_, maximum_);
}

int ListScrollBar::PositionAtThumbTop(int y) const
{
    win::RECT track = TrackRect();
    int travel = track.bottom - track.top - ThumbFace();
    if (maximum_ <= 0 || travel <= 0)
        return 0;
    // The reverse of ThumbTop: 15 pixels down a travel of 45 gives 15 * 9 / 45 = 3. The clamp
    // covers a drag beyond either end of the track.
    return std::clamp(MulDiv(y - track.top, maximum_, travel), 0, maximum_);
}

win::RECT ListScrollBar::PartRect(Part part) const
{
    const int width = Width();
    win::RECT track = TrackRect();
    int thumbTop = ThumbTop();
    bool thumb = ThumbFits();
    switch (part) {
    case Part::UpArrow:
        return {bounds_.left, bounds_.top, bounds_.right, bounds_.top + width};
    case Part::DownArrow:
        return {bounds_.left, bounds_.bottom - width, bounds_.right, bounds_.bottom};
    case Part::Thumb:
        // The empty rectangle contains no point, so a thumb that is not drawn cannot be hit.
        return thumb ? win::RECT{bounds_.left, thumbTop, bounds_.right, thumbTop + ThumbFace()} : win::RECT{};
    case Part::PageUp:
        // Without a thumb this part is empty and PageDown takes the whole track.
        return {bounds_.left, track.top, bounds_.right, thumb ? thumbTop : track.top};
    case Part::PageDown:
        return {bounds_.left, thumb ? thumbTop + ThumbFace() : track.top, bounds_.right, track.bottom};
    case Part::None:
        break;
    }
    return {};
}

ListScrollBar::Part ListScrollBar::HitTest(win::POINT point) const
{
    if (!win::PtInRect(&bounds_, point))
        return Part::None;
    // The first match wins. In a bar lower than two arrows their rectangles overlap, and the up
    // arrow gets the shared rows.
    for (Part part : {Part::UpArrow, Part::DownArrow, Part::Thumb, Part::PageUp, Part::PageDown}) {
        win::RECT rect = PartRect(part);
        if (win::PtInRect(&rect, point))
            return part;
    }
    return Part::None;
}

void ListScrollBar::Paint(win::HDC dc, Part pressed) const
{
    const int width = Width();
    win::RECT track = TrackRect();
    // The order of painting matters: the track first, then the arrows, the inverted page, and the
    // thumb last, over whatever it covers.
    FillSystem(dc, track, win::COLOR_SCROLLBAR);
    FillSystem(dc, {bounds_.left, bounds_.top, bounds_.left + 1, bounds_.bottom}, win::COLOR_WINDOWFRAME);

    win::RECT upFace{bounds_.left + 1, bounds_.top, bounds_.right, bounds_.top + width - 1};
    DrawRaisedFace(dc, upFace, pressed == Part::UpArrow);
    DrawArrowGlyph(dc, upFace, true, pressed == Part::UpArrow);
    FillSystem(dc, {bounds_.left, upFace.bottom, bounds_.right, upFace.bottom + 1}, win::COLOR_WINDOWFRAME);

    win::RECT downFace{bounds_.left + 1, bounds_.bottom - width + 1, bounds_.right, bounds_.bottom};
    DrawRaisedFace(dc, downFace, pressed == Part::DownArrow);
    DrawArrowGlyph(dc, downFace, false, pressed == Part::DownArrow);
    FillSystem(dc, {bounds_.left, downFace.top - 1, bounds_.right, downFace.top}, win::COLOR_WINDOWFRAME);

    if (pressed == Part::PageUp || pressed == Part::PageDown) {
        win::RECT page = PartRect(pressed);
        // PartRect includes the outline column at the left, which must not be inverted.
        page.left += 1;
        win::InvertRect(dc, &page);
    }
    if (!ThumbFits())
        return;
    int top = ThumbTop();
    // At position 0 this row is the one already drawn under the up arrow, and at the maximum the
    // row below the thumb is the one above the down arrow.
    FillSystem(dc, {bounds_.left, top - 1, bounds_.right, top}, win::COLOR_WINDOWFRAME);
    FillSystem(dc, {bounds_.left, top + ThumbFace(), bounds_.right, top + ThumbFace() + 1}, win::COLOR_WINDOWFRAME);
    DrawRaisedFace(dc, {bounds_.left + 1, top, bounds_.right, top + ThumbFace()}, false);
}

} // namespace velmora
