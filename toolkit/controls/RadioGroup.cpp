// The radio group's items: their places, drawing, mouse and keys.
#include "toolkit/controls/RadioGroup.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/controls/RadioMark.h"
#include "toolkit/core/ControlPaint.h"

#include <algorithm>

namespace velmora {
namespace {

// Lays out, draws and operates a set of radio items inside one control. ItemRect is the single
// source of the layout: painting, hit testing and partial repaints go through it. A left press
// captures the mouse and marks an item as held, moves only update whether the pointer is over that
// item, and a release over it passes the item to SetItemIndex. Keys and the published property
// reach the same setter, which limits the index and runs the click only on a real change.
constexpr int ItemsLeft = 8;
constexpr int CaptionGap = 4;

} // namespace

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner)
{
    SetTabStop(true);
}

const ComponentClass& TRadioGroup::StaticClass()
{
    static const ComponentClass radioGroupClass{"TRadioGroup",
                                                [](TComponent* owner) { return new TRadioGroup(owner); }};
    return radioGroupClass;
}

const ComponentClass& TRadioGroup::Class() const
{
    return StaticClass();
}

const PropertyList& TRadioGroup::PublishedProperties() const
{
    // The items come before the index, which is limited by them.
    static const PropertyList list = TGroupBox::PublishedProperties().With({
        Write<TRadioGroup, int>("Columns", &TRadioGroup::SetColumns),
        Write<TRadioGroup, velmora::Items>("Items", &TRadioGroup::SetItems),
        Write<TRadioGroup, std::int16_t>("ItemIndex", &TRadioGroup::SetItemIndex),
    });
    return list;
}

void TRadioGroup::SetItems(const velmora::Items& items)
{
    items_.assign(items.begin(), items.end());
    Invalidate();
    // Fits the old index to the new list: with index 4 and only two items left it becomes 1 and
    // the click runs; an index that still fits changes nothing.
    SetItemIndex(itemIndex_);
}

void TRadioGroup::SetItemIndex(std::int16_t index)
{
    // An empty list makes both bounds -1, so the range stays valid and the result is no selection.
    auto limited = static_cast<std::int16_t>(std::clamp<int>(index, -1, ItemCount() - 1));
    if (limited == itemIndex_)
        return;
    itemIndex_ = limited;
    Invalidate();
    Click();
}

void TRadioGroup::SetColumns(int columns)
{
    columns = std::max(columns, 1);
    if (columns_ == columns)
        return;
    columns_ = columns;
    Invalidate();
}

win::RECT TRadioGroup::ItemRect(int item) const
{
    return ItemRect(item, CaptionHeight());
}

win::RECT TRadioGroup::ItemRect(int item, int lineHeight) const
{
    int count = ItemCount();
    // Also covers an empty list, for which the row count below would be 0 and the divisions by it
    // would fail.
    if (item < 0 || item >= count)
        return {};
    // Rounds up so that all items find a place: five items in two columns give (5 + 2 - 1) / 2 = 3
    // rows, items 0 to 2 in the first column, 3 and 4 in the second.
    int rowsPerColumn = (count + columns_ - 1) / columns_;
    int columnWidth = (Width() - ItemsLeft - 2) / columns_;
    int itemsHeight = Height() - lineHeight - 5;
    int rowHeight = itemsHeight / rowsPerColumn;
    // Half of the rows' leftover pixels goes above the first row: 101 pixels over three rows give
    // 33 each, 2 left over, 1 of them on top.
    int top = lineHeight + 1 + itemsHeight % rowsPerColumn / 2;
    int left = ItemsLeft + item / rowsPerColumn * columnWidth;
    top += item % rowsPerColumn * rowHeight;
    return {left, top, left + columnWidth, top + rowHeight};
}

int TRadioGroup::ItemAt(int x, int y) const
{
    int lineHeight = CaptionHeight();
    for (int item = 0; item < ItemCount(); ++item) {
        win::RECT rect = ItemRect(item, lineHeight);
        if (win::PtInRect(&rect, {x, y}))
            return item;
    }
    return -1;
}

void TRadioGroup::Paint(TCanvas& canvas)
{
    TGroupBox::Paint(canvas);
    int lineHeight = CaptionHeight();
    for (int item = 0; item < ItemCount(); ++item)
        PaintItem(canvas.Handle(), item, lineHeight);
}

void TRadioGroup::PaintItem(win::HDC dc, int item, int lineHeight)
{
    win::RECT rect = ItemRect(item, lineHeight);
    bool enabled = Enabled();
    bool pressed = item == pressedItem_ && pressedInside_;
    int rowHeight = rect.bottom - rect.top;
    DrawRadioMark(dc, rect.left, rect.top + (rowHeight - RadioMarkSize) / 2, item == itemIndex_, pressed, enabled);
    win::RECT caption{rect.left + RadioMarkSize + CaptionGap, rect.top, rect.right, rect.bottom};
    const std::string& text = items_[static_cast<std::size_t>(item)];
    constexpr win::UINT format = win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE;
    win::RECT measured = DrawCaption(dc, text, caption, format, Font().Color(), enabled);
    if (Focused() && item == FocusItem()) {
        int height = measured.bottom - measured.top;
        int top = rect.top + (rowHeight - height) / 2;
        win::RECT focus{measured.left - 1, top - 1, std::min(measured.right, caption.right) + 1, top + height + 1};
        win::DrawFocusRect(dc, &focus);
    }
}

void TRadioGroup::SetPressedItem(int item, bool inside)
{
    bool changed = item != pressedItem_ || inside != pressedInside_;
    int previous = pressedItem_;
    pressedItem_ = item;
    pressedInside_ = inside;
    if (!changed || !HandleAllocated())
        return;
    // The item that loses the press and the one that gains it both need redrawing; -1 stands for
    // no item and is skipped.
    for (int touched : {previous, item})
        if (touched >= 0) {
            win::RECT rect = ItemRect(touched);
            win::InvalidateRect(ExistingHandle(), &rect, win::TRUE);
        }
}

void TRadioGroup::CancelPress()
{
    if (pressedItem_ < 0)
        return;
    // The press is cleared before the capture is let go, so a call that comes in meanwhile returns
    // at the test above.
    SetPressedItem(-1, false);
    if (HandleAllocated() && win::GetCapture() == ExistingHandle())
        win::ReleaseCapture();
}

void TRadioGroup::MouseDown(TMouseButton button, unsigned, int x, int y)
{
    int item = ItemAt(x, y);
    if (button != TMouseButton::mbLeft || item < 0)
        return;
    if (CanFocus() && !Focused())
        SetFocus();
    win::SetCapture(Handle());
    SetPressedItem(item, true);
}

void TRadioGroup::DblClick(TMouseButton button, unsigned shift, int x, int y)
{
    MouseDown(button, shift, x, y);
}

void TRadioGroup::MouseMove(unsigned, int x, int y)
{
    if (pressedItem_ >= 0)
        SetPressedItem(pressedItem_, ItemAt(x, y) == pressedItem_);
}

void TRadioGroup::MouseUp(TMouseButton button, unsigned, int x, int y)
{
    if (button != TMouseButton::mbLeft || pressedItem_ < 0)
        return;
    // Kept aside because CancelPress resets the field to -1; the press is over before the click
    // event can run.
    int item = pressedItem_;
    bool inside = ItemAt(x, y) == item;
    CancelPress();
    if (inside)
        SetItemIndex(static_cast<std::int16_t>(item));
}

bool TRadioGroup::WantsKey(win::UINT virtualKey) const
{
    return IsArrowKey(virtualKey) || virtualKey == win::VK_SPACE;
}

bool TRadioGroup::KeyDown(win::UINT virtualKey, unsigned)
{
    int count = ItemCount();
    bool forward = virtualKey == win::VK_RIGHT || virtualKey == win::VK_DOWN;
    bool backward = virtualKey == win::VK_LEFT || virtualKey == win::VK_UP;
    if (virtualKey == win::VK_SPACE) {
        if (itemIndex_ < 0 && count > 0)
            SetItemIndex(0);
        return true;
    }
    if (!forward && !backward)
        return false;
    if (count == 0)
        return true;
    // Going back is adding count - 1 modulo count: of four items, back from 0 gives (0 + 3) % 4 =
    // 3. With nothing selected, forward starts at the first item and back at the last.
    int next = itemIndex_ < 0 ? (forward ? 0 : count - 1) : (itemIndex_ + (forward ? 1 : count - 1)) % count;
    SetItemIndex(static_cast<std::int16_t>(next));
    return true;
}

bool TRadioGroup::DialogChar(char letter)
{
    if (!IsAccelerator(letter))
        return false;
    if (CanFocus())
        SetFocus();
    return true;
}

void TRadioGroup::WndProc(TMessage& message)
{
    if (message.Msg == win::WM_CANCELMODE)
        CancelPress();
    TGroupBox::WndProc(message);
}

void TRadioGroup::DoEnter()
{
    // The focus rectangle is drawn only while the group has the focus, so gaining it calls for a
    // repaint.
    Invalidate();
    TGroupBox::DoEnter();
}

void TRadioGroup::DoExit()
{
    CancelPress();
    Invalidate();
    TGroupBox::DoExit();
}

void TRadioGroup::Describe(WindowDetails& details)
{
    details.itemIndex = itemIndex_;
}

} // namespace velmora
