// The dropped list of a combo box. Its mouse messages all come to it while it shows,
// because it holds the capture: a point outside its rectangle is a press elsewhere.
#include "toolkit/controls/ComboBoxList.h"

#include "toolkit/controls/ListKeys.h"

namespace velmora {

TComboBoxList::TComboBoxList(TControl& box, TDropDownBox& dropper) : TListBox(&box), box_(box), dropper_(dropper)
{
    // The list starts hidden and out of the tab order; Open shows it. It keeps plain references to
    // the box, which must therefore outlive it.
    SetVisible(false);
    SetTabStop(false);
    SetFlatFrame(true);
}

const ComponentClass& TComboBoxList::Class() const
{
    // There is no creating function, because the constructor needs a box and a dropper, which an
    // owner alone doesn't supply.
    static const ComponentClass listClass{"TComboBoxList", nullptr};
    return listClass;
}

void TComboBoxList::CreateParams(TCreateParams& params)
{
    TListBox::CreateParams(params);
    // Replaces the style that the base class set, so this must follow its call. A popup without a
    // parent isn't clipped to the form and takes screen coordinates, which Open passes to
    // SetBounds.
    params.Style = win::WS_POPUP | win::WS_CLIPSIBLINGS;
    params.ExStyle |= win::WS_EX_TOPMOST;
    params.WndParent = win::HWND{};
}

void TComboBoxList::Open(const win::RECT& screenRect, const std::vector<std::string>& items, int itemIndex)
{
    SetFont(box_.Font());
    // The items go in before the index, which counts within them.
    SetItems(items);
    SetBounds(screenRect.left, screenRect.top, screenRect.right - screenRect.left, screenRect.bottom - screenRect.top);
    SetItemIndex(itemIndex);
    choosing_ = false;
    open_ = true;
    // Raises the window without moving, sizing or activating it, so the focus stays with the combo
    // box and its keys keep arriving there.
    win::SetWindowPos(Handle(), win::HWND_TOPMOST, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
    SetVisible(true);
    win::SetCapture(Handle());
}

void TComboBoxList::Close()
{
    if (!open_)
        return;
    // Cleared first, so a second Close that arrives while the capture is released or the window
    // hidden returns at once.
    open_ = false;
    EndTracking();
    if (HandleAllocated() && win::GetCapture() == ExistingHandle())
        win::ReleaseCapture();
    SetVisible(false);
}

bool TComboBoxList::MoveHighlight(win::UINT virtualKey)
{
    // A result of -2 leaves the key unhandled; -1 uses the key up but leaves the highlight where
    // it is.
    int index = ListIndexAfterKey(virtualKey, ItemIndex(), Count(), VisibleRows() - 1);
    if (index == -2)
        return false;
    if (index >= 0)
        SetItemIndex(index);
    return true;
}

void TComboBoxList::HighlightLetter(char letter)
{
    int index = ListIndexOfLetter(Items(), ItemIndex(), letter);
    if (index >= 0)
        SetItemIndex(index);
}

bool TComboBoxList::InRows(int x, int y) const
{
    win::RECT area = ItemsArea();
    return win::PtInRect(&area, {x, y}) != win::FALSE;
}

void TComboBoxList::MouseDown(TMouseButton button, unsigned shift, int x, int y)
{
    if (button != TMouseButton::mbLeft)
        return;
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        // A press elsewhere, the combo box's own arrow included, closes the list.
        dropper_.CloseUp(false);
        return;
    }
    if (InRows(x, y))
        choosing_ = true;
    TListBox::MouseDown(button, shift, x, y);
}

void TComboBoxList::DblClick(TMouseButton button, unsigned shift, int x, int y)
{
    MouseDown(button, shift, x, y);
}

void TComboBoxList::MouseMove(unsigned shift, int x, int y)
{
    if ((shift & ssLeft) && InRows(x, y)) {
        // Also the press that dropped the list, dragged into it: from here on it chooses.
        choosing_ = true;
        // The highlight follows the pointer while the left button is down; the box's selection
        // waits for the release.
        SetItemIndex(ItemAtPos({x, y}));
        return;
    }
    TListBox::MouseMove(shift, x, y);
}

void TComboBoxList::MouseUp(TMouseButton button, unsigned shift, int x, int y)
{
    if (button != TMouseButton::mbLeft)
        return;
    TListBox::MouseUp(button, shift, x, y);
    dropper_.ReleaseButton();
    // Letting go of the click that dropped the list, with the pointer still on the arrow, finds
    // choosing_ false, so the list stays open for a second click. CloseUp may run OnChange, so
    // nothing of the list is used after it.
    if (choosing_ && InRows(x, y) && ItemAtPos({x, y}) >= 0) {
        dropper_.CloseUp(true);
        return;
    }
    choosing_ = false;
    // The list must hold the capture again after a release that chose nothing; without it, a press
    // elsewhere wouldn't arrive here to close the list.
    if (open_)
        win::SetCapture(Handle());
}

void TComboBoxList::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case win::WM_MOUSEACTIVATE:
        // Refuses activation by a click. Otherwise the box could lose the focus, and its DoExit
        // would close the list and accept the highlight before the click was handled.
        message.Result = win::MA_NOACTIVATE;
        return;
    case win::WM_CANCELMODE:
        TListBox::WndProc(message);
        dropper_.CloseUp(false);
        return;
    default:
        TListBox::WndProc(message);
    }
}

} // namespace velmora
