// The drop-down list combo box. The box draws a sunken field with the selected text and
// Windows 3.1's arrow button (a triangle over a bar); the list is a TComboBoxList made on
// the first drop and kept, hidden, until the box goes.
#include "toolkit/controls/ComboBox.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/ListKeys.h"
#include "toolkit/controls/ListScrollBar.h"
#include "toolkit/core/ControlPaint.h"

#include <algorithm>

namespace velmora {
namespace {

// The arrow button: a black line on its left, a raised face, and a downward triangle of
// seven pixels with a bar of the same width two rows beneath it.
void DrawDropButton(win::HDC dc, const win::RECT& button, bool pressed)
{
    FillSystem(dc, {button.left, button.top, button.left + 1, button.bottom}, win::COLOR_WINDOWFRAME);
    win::RECT face{button.left + 1, button.top, button.right, button.bottom};
    FillSystem(dc, face, win::COLOR_BTNFACE);
    const win::COLORREF shadow = win::GetSysColor(win::COLOR_BTNSHADOW);
    if (pressed) {
        win::RECT bevel = face;
        Frame3D(dc, bevel, shadow, win::GetSysColor(win::COLOR_BTNFACE));
    } else {
        // Frame3D gets a copy, so face still measures the whole raised area when the triangle is
        // centred in it.
        win::RECT bevel = face;
        Frame3D(dc, bevel, win::GetSysColor(win::COLOR_BTNHIGHLIGHT), shadow);
        Frame3D(dc, bevel, win::GetSysColor(win::COLOR_BTNFACE), shadow);
    }
    // The pressed button draws its triangle one pixel right and down, which makes it seem to sink.
    const int shift = pressed ? 1 : 0;
    const int centre = face.left + (face.right - face.left - 1) / 2 + shift;
    const int top = face.top + (face.bottom - face.top - 7) / 2 + shift;
    // The rows shrink by a pixel at either side: 7, 5, 3 and 1 pixels wide. With two blank rows
    // and the bar at row 6, the mark is 7 rows high, the 7 used for centring it above.
    for (int row = 0; row < 4; ++row)
        FillSystem(dc, {centre - 3 + row, top + row, centre + 4 - row, top + row + 1}, win::COLOR_BTNTEXT);
    FillSystem(dc, {centre - 3, top + 6, centre + 4, top + 7}, win::COLOR_BTNTEXT);
}

} // namespace

TComboBox::TComboBox(TComponent* owner) : TItemListControl(owner) {}

TComboBox::~TComboBox()
{
    // The list refers back to this box, so it goes here, while the box's own members still exist.
    // If the list was never dropped the pointer is null and the delete does nothing.
    delete list_;
}

const ComponentClass& TComboBox::StaticClass()
{
    static const ComponentClass comboClass{"TComboBox", [](TComponent* owner) { return new TComboBox(owner); }};
    return comboClass;
}

const ComponentClass& TComboBox::Class() const
{
    return StaticClass();
}

const PropertyList& TComboBox::PublishedProperties() const
{
    static const PropertyList list = TItemListControl::PublishedProperties().With({
        Write<TComboBox, int>("DropDownCount", &TComboBox::SetDropDownCount),
        WriteEvent<TComboBox>("OnChange", &TComboBox::OnChange),
    });
    return list;
}

void TComboBox::ItemsReplaced()
{
    SetCaption("");
}

void TComboBox::ItemIndexChanged()
{
    const int index = ItemIndex();
    // An index below zero means no selection, which empties the text instead of indexing the
    // items.
    SetCaption(index < 0 ? std::string_view{} : std::string_view(Items()[static_cast<std::size_t>(index)]));
}

void TComboBox::SetDropDownCount(int count)
{
    // At least one row is kept because DropDown uses this as the upper bound of a clamp whose
    // lower bound is 1.
    dropDownCount_ = std::max(1, count);
}

void TComboBox::Change()
{
    if (OnChange)
        OnChange();
}

// Stands between the user's actions and OnChange: no selection (-1), an index past the end and the
// item already selected stop here without an event. The index is set before Change, so a handler
// reads the new selection.
void TComboBox::SelectByUser(int index)
{
    if (index < 0 || index >= Count() || index == ItemIndex())
        return;
    SetItemIndex(index);
    Change();
}

TComboBoxList& TComboBox::List()
{
    // The box is passed twice, once as the control that owns the list and once as the TDropDownBox
    // that the list calls back to close or to release the button.
    if (!list_)
        list_ = new TComboBoxList(*this, *this);
    return *list_;
}

bool TComboBox::DroppedDown() const
{
    return list_ && list_->IsOpen();
}

// Closing this way accepts the highlighted item, so F4 and Alt with an arrow key choose just as
// Enter does.
void TComboBox::SetDroppedDown(bool dropped)
{
    if (dropped == DroppedDown())
        return;
    if (dropped)
        DropDown();
    else
        CloseUp(true);
}

void TComboBox::DropDown()
{
    if (DroppedDown() || !HandleAllocated())
        return;
    TComboBoxList& list = List();
    // The font is handed over before ItemHeight is asked for, so the height below is reckoned with
    // the font that the list will show.
    list.SetFont(Font());
    // With 12 items, a limit of 8 and items 16 pixels high, the list is 8 * 16 + 2 = 130 pixels
    // high. An empty list still gets one row.
    int rows = std::clamp(Count(), 1, dropDownCount_);
    int height = rows * list.ItemHeight() + 2;
    win::POINT below = ClientToScreen({0, Height()});
    // If the list would pass the bottom of the screen, it opens upward from the box's top. On a
    // screen 768 high, a box from 700 to 720 with a list of 130 would reach 850, so the list
    // starts at 700 - 130 = 570.
    if (below.y + height > win::GetSystemMetrics(win::SM_CYSCREEN))
        below.y = ClientToScreen({0, 0}).y - height;
    list.Open({below.x, below.y, below.x + Width(), below.y + height}, Items(), ItemIndex());
    Invalidate();
}

void TComboBox::CloseUp(bool accept)
{
    if (!DroppedDown())
        return;
    // The highlighted index is taken before the list closes. Selecting comes last, so an OnChange
    // handler finds the list already closed and may drop it again or open a dialog.
    int chosen = list_->ItemIndex();
    list_->Close();
    buttonPressed_ = false;
    Invalidate();
    if (accept)
        SelectByUser(chosen);
}

void TComboBox::ReleaseButton()
{
    if (!buttonPressed_)
        return;
    buttonPressed_ = false;
    Invalidate();
}

win::RECT TComboBox::ButtonRect() const
{
    win::RECT client = ClientRect();
    // Two pixels on each side leave the sunken frame visible round the button.
    win::InflateRect(&client, -2, -2);
    return {client.right - ListScrollBar::Width(), client.top, client.right, client.bottom};
}

// Nothing is erased beforehand, because Paint covers the frame, the button and the text area
// itself; erasing first would just make the box flicker.
bool TComboBox::EraseBackground(win::HDC)
{
    return false;
}

void TComboBox::Paint(TCanvas& canvas)
{
    win::HDC dc = canvas.Handle();
    win::RECT field = ClientRect();
    DrawSunkenField(dc, field);
    win::RECT button = ButtonRect();
    DrawDropButton(dc, button, buttonPressed_);
    win::RECT textArea{field.left, field.top, button.left, field.bottom};
    FillColor(dc, textArea, Color());
    win::RECT selection = textArea;
    win::InflateRect(&selection, -1, -1);
    win::ColorValue textColor = Font().Color();
    // Disabled is tested first, so a disabled box gets grey text and no highlight.
    if (!Enabled()) {
        textColor = win::SystemColorValue(win::COLOR_GRAYTEXT);
    } else if (Focused()) {
        FillSystem(dc, selection, win::COLOR_HIGHLIGHT);
        textColor = win::SystemColorValue(win::COLOR_HIGHLIGHTTEXT);
    }
    win::SetTextColor(dc, win::ResolveColor(textColor));
    win::RECT text{selection.left + 2, selection.top, selection.right, selection.bottom};
    win::DrawText(dc, Caption(), &text, win::DT_SINGLELINE | win::DT_VCENTER | win::DT_NOPREFIX);
    if (Focused())
        win::DrawFocusRect(dc, &selection);
}

void TComboBox::MouseDown(TMouseButton button, unsigned, int, int)
{
    if (button != TMouseButton::mbLeft)
        return;
    if (CanFocus() && !Focused())
        SetFocus();
    if (DroppedDown()) {
        CloseUp(false);
        return;
    }
    // Set before DropDown, whose Invalidate then shows the button pressed. The list takes the
    // capture, so the mouse release goes there and comes back through ReleaseButton.
    buttonPressed_ = true;
    DropDown();
}

void TComboBox::DblClick(TMouseButton button, unsigned shift, int x, int y)
{
    MouseDown(button, shift, x, y);
}

bool TComboBox::WantsKey(win::UINT virtualKey) const
{
    // Enter and Esc are claimed just while the list is down. With the list closed they are left
    // for others, such as a dialog's default and cancel buttons.
    if (virtualKey == win::VK_RETURN || virtualKey == win::VK_ESCAPE)
        return DroppedDown();
    return virtualKey == win::VK_F4 || IsListKey(virtualKey);
}

bool TComboBox::KeyDown(win::UINT virtualKey, unsigned)
{
    if (virtualKey == win::VK_F4) {
        SetDroppedDown(!DroppedDown());
        return true;
    }
    if (DroppedDown()) {
        if (virtualKey == win::VK_RETURN || virtualKey == win::VK_ESCAPE) {
            CloseUp(virtualKey == win::VK_RETURN);
            return true;
        }
        // While the list is down, keys move its highlight alone; the box's selection and OnChange
        // wait for CloseUp(true).
        return list_->MoveHighlight(virtualKey);
    }
    // A page moves one less than the rows of a full list, 7 with the default of 8, so one item
    // stays as a landmark. The result -2 means that the key isn't one for lists, and it is passed
    // on.
    int index = ListIndexAfterKey(virtualKey, ItemIndex(), Count(), dropDownCount_ - 1);
    if (index == -2)
        return false;
    SelectByUser(index);
    return true;
}

void TComboBox::KeyPress(char character)
{
    // Space and control characters select nothing. The cast matters where char is signed: a letter
    // above 127 would be negative there and wrongly dropped by this test.
    if (static_cast<unsigned char>(character) <= ' ')
        return;
    if (DroppedDown())
        list_->HighlightLetter(character);
    else
        SelectByUser(ListIndexOfLetter(Items(), ItemIndex(), character));
}

void TComboBox::DoEnter()
{
    Invalidate();
}

void TComboBox::DoExit()
{
    // Leaving the box keeps the highlighted item, unlike a click elsewhere, which closes the list
    // unchanged.
    CloseUp(true);
    Invalidate();
}

void TComboBox::Describe(WindowDetails& details)
{
    details.itemIndex = ItemIndex();
}

void TComboBox::WndProc(TMessage& message)
{
    // With Alt held, Windows sends arrow keys as WM_SYSKEYDOWN, which is why they are caught here
    // and not in KeyDown. The message ends here, so the base class doesn't handle it as well.
    if (message.Msg == win::WM_SYSKEYDOWN && (message.WParam == win::VK_DOWN || message.WParam == win::VK_UP)) {
        SetDroppedDown(!DroppedDown());
        return;
    }
    if (message.Msg == win::WM_CANCELMODE)
        CloseUp(false);
    TWinControl::WndProc(message);
}

} // namespace velmora
