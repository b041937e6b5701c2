// The press tracking that push buttons, check boxes and radio buttons share.
#include "toolkit/controls/ButtonControl.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"

namespace velmora {

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(true);
}

bool TButtonControl::WantsKey(win::UINT virtualKey) const
{
    return virtualKey == win::VK_SPACE;
}

// A matching letter is reported as handled even when the button can't take the focus. The focus
// moves before Activate, with focusingByMouse_ still false, so a derived class sees it as a focus
// change from the keyboard.
bool TButtonControl::DialogChar(char letter)
{
    if (!IsAccelerator(letter))
        return false;
    if (CanFocus())
        SetFocus();
    Activate();
    return true;
}

void TButtonControl::WndProc(TMessage& message)
{
    // A modal run starting, or the window system taking the capture away, ends a press.
    if (message.Msg == win::WM_CANCELMODE)
        CancelPress();
    TWinControl::WndProc(message);
}

bool TButtonControl::Inside(int x, int y) const
{
    // The right and bottom edges are exclusive: with a width of 75, x = 74 is inside and x = 75 is
    // not. While the pointer is captured, coordinates may be negative, hence the tests against
    // zero.
    return x >= 0 && y >= 0 && x < Width() && y < Height();
}

// The three press flags change together here, and the button repaints just when Pressed() comes
// out different. Dragging about inside the button repaints nothing; crossing its edge turns hot_
// and so Pressed() over, and repaints.
void TButtonControl::SetPressState(bool captured, bool hot, bool spaceDown)
{
    bool wasPressed = Pressed();
    captured_ = captured;
    hot_ = hot;
    spaceDown_ = spaceDown;
    if (Pressed() != wasPressed)
        Invalidate();
}

void TButtonControl::CancelPress()
{
    // The flag is read before SetPressState clears it. The capture is given up last, and just if
    // this window still holds it, so a capture that another window has taken meanwhile stays with
    // that window.
    bool hadCapture = captured_;
    SetPressState(false, false, false);
    if (hadCapture && HandleAllocated() && win::GetCapture() == ExistingHandle())
        win::ReleaseCapture();
}

void TButtonControl::MouseDown(TMouseButton button, unsigned, int x, int y)
{
    if (button != TMouseButton::mbLeft || !Enabled())
        return;
    if (CanFocus() && !Focused()) {
        focusingByMouse_ = true;
        // The destructor clears the flag at the end of this block, also when a focus handler
        // throws, so a later focus change from the keyboard isn't taken for a mouse press.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{focusingByMouse_};
        SetFocus();
    }
    // The press starts after the focus has moved, so whatever the focus change runs is over before
    // the pointer is captured.
    win::SetCapture(Handle());
    SetPressState(true, Inside(x, y), spaceDown_);
}

void TButtonControl::DblClick(TMouseButton button, unsigned shift, int x, int y)
{
    // The second press of a quick double click is a press like the first.
    MouseDown(button, shift, x, y);
}

void TButtonControl::MouseMove(unsigned, int x, int y)
{
    if (captured_)
        SetPressState(true, Inside(x, y), spaceDown_);
}

void TButtonControl::MouseUp(TMouseButton button, unsigned, int x, int y)
{
    if (button != TMouseButton::mbLeft || !captured_)
        return;
    bool inside = Inside(x, y);
    SetPressState(false, false, spaceDown_);
    // The capture goes before the action, which may run a modal dialog of its own.
    win::ReleaseCapture();
    if (inside)
        Activate();
}

bool TButtonControl::KeyDown(win::UINT virtualKey, unsigned)
{
    // Holding the bar down repeats this message. The repeats set a flag that is already set, so
    // they neither repaint nor activate; that waits for KeyUp.
    if (virtualKey != win::VK_SPACE)
        return false;
    // A press the mouse holds is not the keyboard's to take over.
    if (!captured_)
        SetPressState(captured_, hot_, true);
    return true;
}

void TButtonControl::KeyUp(win::UINT virtualKey, unsigned)
{
    // A space released here counts just if its press is still standing. If CancelPress ended it,
    // or it began in another control, spaceDown_ is false and nothing is activated.
    if (virtualKey != win::VK_SPACE || !spaceDown_)
        return;
    // The button comes up before the action runs, so a handler that opens a dialog doesn't leave
    // it drawn pressed.
    SetPressState(captured_, hot_, false);
    Activate();
}

void TButtonControl::DoEnter()
{
    Invalidate();
    TWinControl::DoEnter();
}

void TButtonControl::DoExit()
{
    CancelPress();
    Invalidate();
    TWinControl::DoExit();
}

void TButtonControl::EnabledChanged()
{
    // Disabling may come in the middle of a press; without the cancel, the release would still
    // activate a disabled button.
    if (!Enabled())
        CancelPress();
    TWinControl::EnabledChanged();
}

void TButtonControl::DrawSideCaption(win::HDC dc, int markWidth) const
{
    win::RECT caption{markWidth + CaptionGap, 0, Width(), Height()};
    constexpr win::UINT format = win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE;
    win::RECT text = DrawCaption(dc, Caption(), caption, format, Font().Color(), Enabled());
    if (!Focused() || Caption().empty())
        return;
    // The focus rectangle is placed from the text's height, not its returned top. In a control 17
    // pixels high, text of 13 gives top = 2 and a rectangle from 1 to 16. The intersection below
    // trims it where the control is too small.
    int height = text.bottom - text.top;
    int top = (Height() - height) / 2;
    win::RECT focus{text.left - 1, top - 1, text.right + 1, top + height + 1};
    win::RECT client = ClientRect();
    win::IntersectRect(&focus, &focus, &client);
    win::DrawFocusRect(dc, &focus);
}

} // namespace velmora
