// The list box. The rows, the frame and the scroll bar are all drawn in Paint; the
// background is never erased separately, so scrolling does not flicker. A press on a
// scroll arrow or the track repeats while it is held, first after 400 ms, then every
// 50 ms, as Windows 3.1's scroll bars do.
#include "toolkit/controls/ListBox.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/controls/ListKeys.h"
#include "toolkit/core/ControlPaint.h"
#include "toolkit/core/MeasuringCanvas.h"

#include <algorithm>

namespace velmora {
namespace {

// Shows a scrollable column of rows and turns mouse, key and timer input into scrolling and
// selection. Input handlers find a row or a scroll bar part, then go through SelectByUser or
// SetTopIndex, which keep the selection, the first row shown and the scroll bar in step. A press
// sets tracking_ and captures the mouse; moves and timer ticks act according to that state until
// EndTracking clears it. Whatever alters the item count, row height, frame or size must call
// UpdateScrollBar, since the number of visible rows follows from them.
constexpr win::UINT RepeatTimer = 1;
constexpr win::UINT FirstRepeatDelay = 400;
constexpr win::UINT RepeatInterval = 50;

} // namespace

TListBox::TListBox(TComponent* owner) : TItemListControl(owner) {}

const ComponentClass& TListBox::StaticClass()
{
    static const ComponentClass listBoxClass{"TListBox", [](TComponent* owner) { return new TListBox(owner); }};
    return listBoxClass;
}

const ComponentClass& TListBox::Class() const
{
    return StaticClass();
}

const PropertyList& TListBox::PublishedProperties() const
{
    static const PropertyList list = TItemListControl::PublishedProperties().With({
        WriteEvent<TListBox>("OnDblClick", &TListBox::OnDblClick),
    });
    return list;
}

void TListBox::ItemsReplaced()
{
    // Reset before UpdateScrollBar, which hands this value to the scroll bar.
    topIndex_ = 0;
    UpdateScrollBar();
}

void TListBox::ItemAdded()
{
    UpdateScrollBar();
    Invalidate();
}

void TListBox::SetTopIndex(int index)
{
    // With 10 items and 4 visible rows the top index runs from 0 to 6; when all items fit it can
    // only be 0.
    index = std::clamp(index, 0, std::max(0, Count() - VisibleRows()));
    if (index == topIndex_)
        return;
    topIndex_ = index;
    UpdateScrollBar();
    Invalidate();
}

void TListBox::ScrollIntoView(int index)
{
    if (index < 0)
        return;
    // Scrolls no further than needed. With top 2 and 4 rows, item 7 gives top 7 - 4 + 1 = 4, so
    // rows 4 to 7 show and the item is last.
    if (index < topIndex_)
        SetTopIndex(index);
    else if (index >= topIndex_ + VisibleRows())
        SetTopIndex(index - VisibleRows() + 1);
}

int TListBox::ItemHeight() const
{
    if (ownItemHeight_ > 0)
        return ownItemHeight_;
    // Measured on first use and kept; 0 means not yet measured. At least 1, because other methods
    // divide by the row height.
    if (fontItemHeight_ <= 0)
        fontItemHeight_ = std::max(1, TMeasuringCanvas(Font()).TextHeight());
    return fontItemHeight_;
}

void TListBox::SetItemHeight(int height)
{
    if (ownItemHeight_ == height)
        return;
    ownItemHeight_ = height;
    UpdateScrollBar();
    Invalidate();
}

void TListBox::SetFlatFrame(bool flat)
{
    if (flatFrame_ == flat)
        return;
    flatFrame_ = flat;
    // The frame's thickness changes the room for rows, and with it the scroll bar's place and
    // range.
    UpdateScrollBar();
    Invalidate();
}

win::RECT TListBox::InsideFrame() const
{
    win::RECT inside = ClientRect();
    int frame = flatFrame_ ? 1 : 2;
    win::InflateRect(&inside, -frame, -frame);
    return inside;
}

int TListBox::VisibleRows() const
{
    win::RECT inside = InsideFrame();
    // A box lower than one row still counts as one, so paging and scrolling into view keep working
    // with a positive number.
    return std::max(1, (inside.bottom - inside.top) / ItemHeight());
}

win::RECT TListBox::ItemsArea() const
{
    win::RECT area = InsideFrame();
    if (ScrollBarShown())
        area.right -= ListScrollBar::Width();
    return area;
}

win::RECT TListBox::ItemRect(int index) const
{
    win::RECT area = ItemsArea();
    int top = area.top + (index - topIndex_) * ItemHeight();
    return {area.left, top, area.right, top + ItemHeight()};
}

int TListBox::ItemAtPos(win::POINT point) const
{
    win::RECT area = ItemsArea();
    if (!win::PtInRect(&area, point))
        return -1;
    // With top 5 and rows 13 high, a point 30 below the area's top is in item 5 + 2 = 7. A partly
    // shown last row counts too.
    int index = topIndex_ + (point.y - area.top) / ItemHeight();
    return index < Count() ? index : -1;
}

void TListBox::UpdateScrollBar()
{
    win::RECT inside = InsideFrame();
    scrollBar_.SetBounds({inside.right - ListScrollBar::Width(), inside.top, inside.right, inside.bottom});
    // The range goes in before the position, because SetPosition clamps to it. The top index is
    // clamped in between, as a taller box or fewer items may leave it too large.
    scrollBar_.SetRange(Count() - VisibleRows());
    topIndex_ = std::clamp(topIndex_, 0, std::max(0, Count() - VisibleRows()));
    scrollBar_.SetPosition(topIndex_);
}

void TListBox::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    // Without this class style Windows sends the window no double-click messages.
    params.ClassStyle |= win::CS_DBLCLKS;
}

bool TListBox::EraseBackground(win::HDC)
{
    return false;
}

void TListBox::Paint(TCanvas& canvas)
{
    win::HDC dc = canvas.Handle();
    win::RECT frame = ClientRect();
    if (flatFrame_) {
        win::HBRUSH black = win::CreateSolidBrush(win::GetSysColor(win::COLOR_WINDOWFRAME));
        win::FrameRect(dc, &frame, black);
        win::DeleteObject(black);
    } else {
        DrawSunkenField(dc, frame);
    }
    if (ScrollBarShown())
        scrollBar_.Paint(dc, tracking_ == Tracking::ScrollPart ? pressedPart_ : ListScrollBar::Part::None);
    win::RECT area = ItemsArea();
    FillColor(dc, area, Color());
    int saved = win::SaveDC(dc);
    // Keeps a partly visible last row and long texts off the frame and the scroll bar; RestoreDC
    // lifts the clipping again.
    win::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    for (int index = topIndex_; index < Count(); ++index) {
        win::RECT row = ItemRect(index);
        if (row.top >= area.bottom)
            break;
        // Selected anew for each row, since an overridden DrawItem may have left another font in
        // the canvas.
        canvas.SelectFont();
        DrawItem(canvas, index, row, index == ItemIndex());
    }
    if (Focused()) {
        // With no selection, or one scrolled off above, the focus rectangle goes on the first row
        // shown.
        int focused = std::max(ItemIndex(), topIndex_);
        canvas.SelectFont();
        win::RECT focus = FocusRectOf(canvas, focused, ItemRect(focused));
        win::DrawFocusRect(dc, &focus);
    }
    win::RestoreDC(dc, saved);
}

void TListBox::DrawItem(TCanvas& canvas, int index, const win::RECT& rect, bool selected)
{
    win::HDC dc = canvas.Handle();
    win::ColorValue textColor = canvas.Font().Color();
    if (selected) {
        FillColor(dc, rect, win::SystemColorValue(win::COLOR_HIGHLIGHT));
        textColor = win::SystemColorValue(win::COLOR_HIGHLIGHTTEXT);
    }
    // Tested after the selection, so a disabled list has grey text on the highlighted row as well.
    if (!Enabled())
        textColor = win::SystemColorValue(win::COLOR_GRAYTEXT);
    win::SetTextColor(dc, win::ResolveColor(textColor));
    win::RECT text{rect.left + 2, rect.top, rect.right, rect.bottom};
    // DT_NOPREFIX makes an "&" in an item show as itself.
    win::DrawText(dc, Items()[static_cast<std::size_t>(index)], &text,
                  win::DT_SINGLELINE | win::DT_VCENTER | win::DT_NOPREFIX);
}

win::RECT TListBox::FocusRectOf(TCanvas&, int, const win::RECT& rect)
{
    return rect;
}

void TListBox::SelectByUser(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Done before the comparison, so that choosing the item already selected still brings it back
    // into view, though without a Click.
    ScrollIntoView(index);
    if (index == ItemIndex())
        return;
    SetItemIndex(index);
    // SetItemIndex runs no event, so the user's change is reported here, once the new index is in
    // place.
    Click();
}

int TListBox::TrackedItemAt(win::POINT point)
{
    if (Count() == 0)
        return -1;
    win::RECT area = ItemsArea();
    if (point.y < area.top) {
        // Each call outside the rows scrolls by one at most. From top 3 a point above gives top 2
        // and returns item 2; at top 0 it stays on item 0.
        SetTopIndex(topIndex_ - 1);
        return topIndex_;
    }
    if (point.y >= area.bottom) {
        SetTopIndex(topIndex_ + 1);
        return std::min(Count() - 1, topIndex_ + VisibleRows() - 1);
    }
    int index = topIndex_ + (point.y - area.top) / ItemHeight();
    return std::min(index, Count() - 1);
}

ListScrollBar::Part TListBox::ScrollBarPartAt(win::POINT point) const
{
    return ScrollBarShown() ? scrollBar_.HitTest(point) : ListScrollBar::Part::None;
}

void TListBox::ActOnScrollPart(ListScrollBar::Part part)
{
    using Part = ListScrollBar::Part;
    // A page is one row less than is visible, so one row stays in view: 8 rows move by 7. It is
    // never below 1, or a one-row list could not page.
    int page = std::max(1, VisibleRows() - 1);
    switch (part) {
    case Part::UpArrow:
        SetTopIndex(topIndex_ - 1);
        break;
    case Part::DownArrow:
        SetTopIndex(topIndex_ + 1);
        break;
    case Part::PageUp:
        SetTopIndex(topIndex_ - page);
        break;
    case Part::PageDown:
        SetTopIndex(topIndex_ + page);
        break;
    default:
        break;
    }
}

void TListBox::PressScrollBar(ListScrollBar::Part part, win::POINT point)
{
    // RepeatScrollPart tests this point on each tick, so it must be set before the timer starts.
    lastPoint_ = point;
    win::SetCapture(Handle());
    if (part == ListScrollBar::Part::Thumb) {
        tracking_ = Tracking::Thumb;
        // Remembers how far below the thumb's top it was gripped. Gripped 5 pixels down, the
        // thumb's top is later taken as y - 5, so it does not jump to the pointer.
        thumbGrip_ = point.y - scrollBar_.PartRect(part).top;
        return;
    }
    tracking_ = Tracking::ScrollPart;
    pressedPart_ = part;
    ActOnScrollPart(part);
    win::SetTimer(Handle(), RepeatTimer, FirstRepeatDelay, nullptr);
    Invalidate();
}

void TListBox::RepeatScrollPart()
{
    if (tracking_ != Tracking::ScrollPart)
        return;
    // Setting a timer with the same id replaces the running one, which turns the first long delay
    // into the short interval.
    win::SetTimer(Handle(), RepeatTimer, RepeatInterval, nullptr);
    // The track's pages stop once the thumb has come under the pointer.
    if (ScrollBarPartAt(lastPoint_) == pressedPart_)
        ActOnScrollPart(pressedPart_);
}

void TListBox::EndTracking()
{
    if (tracking_ == Tracking::None)
        return;
    bool pressedPart = tracking_ == Tracking::ScrollPart;
    // Cleared before the capture is released, so that a nested call would return at once. The kind
    // of press is saved first, because only a pressed scroll part looks different and needs a
    // repaint.
    tracking_ = Tracking::None;
    pressedPart_ = ListScrollBar::Part::None;
    if (HandleAllocated()) {
        win::KillTimer(ExistingHandle(), RepeatTimer);
        if (win::GetCapture() == ExistingHandle())
            win::ReleaseCapture();
    }
    if (pressedPart)
        Invalidate();
}

void TListBox::MouseDown(TMouseButton button, unsigned, int x, int y)
{
    if (button != TMouseButton::mbLeft)
        return;
    win::POINT point{x, y};
    // Comes first, so a press on the scroll bar neither takes the focus nor changes the selection.
    if (ListScrollBar::Part part = ScrollBarPartAt(point); part != ListScrollBar::Part::None) {
        PressScrollBar(part, point);
        return;
    }
    if (CanFocus() && !Focused())
        SetFocus();
    int index = ItemAtPos(point);
    if (index >= 0)
        SelectByUser(index);
    lastPoint_ = point;
    // Starts even when the press hit no item, so a drag begun in the blank space below the last
    // row can still select.
    tracking_ = Tracking::Rows;
    win::SetCapture(Handle());
}

void TListBox::MouseMove(unsigned, int x, int y)
{
    // A move that does not move (the window system repeats the point before a release)
    // must not scroll a drag once more.
    if (lastPoint_ == win::POINT{x, y} && tracking_ == Tracking::Rows)
        return;
    lastPoint_ = {x, y};
    if (tracking_ == Tracking::Rows) {
        SelectByUser(TrackedItemAt(lastPoint_));
    } else if (tracking_ == Tracking::Thumb) {
        // Takes the grip off again to get the thumb's top, which the scroll bar converts to a
        // position.
        SetTopIndex(scrollBar_.PositionAtThumbTop(y - thumbGrip_));
    } else if (tracking_ == Tracking::ScrollPart) {
        Invalidate();
    }
}

void TListBox::MouseUp(TMouseButton button, unsigned, int, int)
{
    if (button == TMouseButton::mbLeft)
        EndTracking();
}

void TListBox::DblClick(TMouseButton button, unsigned shift, int x, int y)
{
    if (button != TMouseButton::mbLeft)
        return;
    win::POINT point{x, y};
    if (ScrollBarPartAt(point) != ListScrollBar::Part::None) {
        // The second of two quick presses arrives as a double click. Passing it on as a press lets
        // fast clicking on an arrow scroll each time.
        MouseDown(button, shift, x, y);
        return;
    }
    int index = ItemAtPos(point);
    if (index < 0)
        return;
    // Selects first, so that OnDblClick finds the item under the pointer as ItemIndex.
    SelectByUser(index);
    if (OnDblClick)
        OnDblClick();
}

bool TListBox::WantsKey(win::UINT virtualKey) const
{
    return IsListKey(virtualKey);
}

bool TListBox::KeyDown(win::UINT virtualKey, unsigned)
{
    int index = ListIndexAfterKey(virtualKey, ItemIndex(), Count(), VisibleRows() - 1);
    if (index == -2)
        return false;
    // In an empty list the keys give 0 or -1, which SelectByUser ignores; the key still counts as
    // handled.
    SelectByUser(index);
    return true;
}

void TListBox::KeyPress(char character)
{
    // The cast keeps characters above 127 from comparing as negative where char is signed. A
    // letter that no item starts with gives -1, which SelectByUser ignores.
    if (static_cast<unsigned char>(character) <= ' ')
        return;
    SelectByUser(ListIndexOfLetter(Items(), ItemIndex(), character));
}

void TListBox::DoEnter()
{
    Invalidate();
}

void TListBox::DoExit()
{
    // A press must not go on repeating or dragging once the focus has gone.
    EndTracking();
    Invalidate();
}

void TListBox::Describe(WindowDetails& details)
{
    details.itemIndex = ItemIndex();
}

void TListBox::FontChanged()
{
    // Forgets the measured height before UpdateScrollBar, which needs the new one to count the
    // rows.
    fontItemHeight_ = 0;
    UpdateScrollBar();
    TWinControl::FontChanged();
}

void TListBox::Resize()
{
    UpdateScrollBar();
    Invalidate();
}

void TListBox::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case win::WM_TIMER:
        if (message.WParam == RepeatTimer)
            RepeatScrollPart();
        return;
    case win::WM_CANCELMODE:
        // Windows sends this message to end modes such as mouse capture, so a press in progress
        // stops here without a button release.
        EndTracking();
        return;
    default:
        TWinControl::WndProc(message);
    }
}

} // namespace velmora
