// The base of push buttons, check boxes and radio buttons: the pressed, hot and captured
// state they share. The left button captures the pointer and presses; moving out lets
// the button up again and moving back in presses it; releasing inside activates it. The
// space bar presses on key-down and activates on key-up. A mouse press takes the focus.
#pragma once

#include "toolkit/core/WinControl.h"

namespace velmora {

class TButtonControl : public TWinControl {
public:
    explicit TButtonControl(TComponent* owner);

    // Drawn pressed: held by the mouse with the pointer inside, or by the space bar.
    bool Pressed() const { return (captured_ && hot_) || spaceDown_; }
    // The pointer is over the button while the button has it captured.
    bool Hot() const { return hot_; }
    bool Captured() const { return captured_; }

    bool WantsKey(win::UINT virtualKey) const override;
    // The button's letter (with Alt, or alone) focuses the button and activates it.
    bool DialogChar(char letter) override;

    void WndProc(TMessage& message) override;

protected:
    // What a completed press does: a push button clicks, a check box toggles, a radio
    // button checks itself.
    virtual void Activate() = 0;
    // The focus arrives through a mouse press, not the keyboard or the program: radio
    // buttons check themselves only for the latter.
    bool FocusingByMouse() const { return focusingByMouse_; }

    void MouseDown(TMouseButton button, unsigned shift, int x, int y) override;
    void MouseMove(unsigned shift, int x, int y) override;
    void MouseUp(TMouseButton button, unsigned shift, int x, int y) override;
    void DblClick(TMouseButton button, unsigned shift, int x, int y) override;
    bool KeyDown(win::UINT virtualKey, unsigned shift) override;
    void KeyUp(win::UINT virtualKey, unsigned shift) override;
    // Each of the family shows the focus: gaining and losing it repaints.
    void DoEnter() override;
    void DoExit() override;
    void EnabledChanged() override;

    // The caption of a check box or radio button, left-aligned CaptionGap pixels right of
    // its mark and centred in the height, with the focus rectangle round the caption's
    // text (one pixel outside it where the control has room) while focused.
    void DrawSideCaption(win::HDC dc, int markWidth) const;

public:
    // The space between a check box's or radio button's mark and its caption.
    static constexpr int CaptionGap = 4;

private:
    bool Inside(int x, int y) const;
    void SetPressState(bool captured, bool hot, bool spaceDown);
    // Lets the button up without activating it: the focus left, or the press was cancelled.
    void CancelPress();

    bool captured_ = false;
    bool hot_ = false;
    bool spaceDown_ = false;
    bool focusingByMouse_ = false;
};

} // namespace velmora
