// Controls that own a window of the window system. One window procedure serves every
// toolkit window: it finds the control behind the window and hands the message to its
// WndProc, which translates the common messages once into typed calls (Paint, MouseDown,
// KeyDown, ...). An exception that leaves a handler is shown by the application's error
// box; velmora::SessionEnding, being no std::exception, passes through untouched.
#pragma once

#include "platform/user/WinUser.h"
#include "platform/user/WindowDetails.h"
#include "toolkit/core/Control.h"

#include <vector>

namespace velmora {

// A message as a control's WndProc sees it; Result is what the window procedure answers.
struct TMessage {
    win::UINT Msg = 0;
    win::WPARAM WParam = 0;
    win::LPARAM LParam = 0;
    win::LRESULT Result = 0;
};

// The toolkit's own notifications, sent to a control's window.
inline constexpr win::UINT CM_BASE = 0xB000;
inline constexpr win::UINT CM_TEXTCHANGED = CM_BASE + 18; // the control's text changed

// What CreateHandle passes to the window system; a class adjusts it in CreateParams.
struct TCreateParams {
    win::DWORD Style = 0;
    win::DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    win::HWND WndParent{};
    win::UINT ClassStyle = 0;
    win::HBRUSH ClassBackground{};
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    // Destroys the window (and so the windows of the children) with the control.
    ~TWinControl() override;

    const PropertyList& PublishedProperties() const override;

    // The window; made when first needed (the parent's window is made first).
    win::HWND Handle();
    bool HandleAllocated() const { return handle_ != win::HWND{}; }
    win::HWND ExistingHandle() const override { return handle_; }
    void HandleNeeded() { Handle(); }

    // The control that owns a window of the toolkit, or null.
    static TWinControl* FromHandle(win::HWND hwnd);

    const std::vector<TControl*>& Controls() const { return controls_; }
    int ControlCount() const { return static_cast<int>(controls_.size()); }

    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);
    // Showing, and not a form's hidden page: the focus may go here.
    virtual bool CanFocus() const;
    bool Focused() const;
    void SetFocus();

    // The controls of this container that take the focus by Tab, in tab order, with
    // nested containers' own stops at the containers' places.
    void GetTabOrderList(std::vector<TWinControl*>& list);
    // Sorted by tab order.
    std::vector<TControl*> TabOrderedControls() const;

    // Sends a message to the control's window procedure (making the window if needed).
    win::LRESULT Perform(win::UINT message, win::WPARAM wParam = 0, win::LPARAM lParam = 0);

    // The window's client area once the window exists.
    win::RECT ClientRect() const override;
    void Invalidate() override;
    void Update();
    TControl* ControlAtPos(win::POINT point) override;
    void ChangeScale(int multiplier, int divisor) override;

    // Whether the control handles this key itself; otherwise the form may use it for
    // dialog navigation (Tab, Enter, Esc, arrows, a control's underlined letter).
    virtual bool WantsKey(win::UINT virtualKey) const;
    // A key pressed while the focus is on this control or anywhere inside it, offered
    // before the focused control sees it (a notebook turns its pages by Ctrl+Tab): true
    // when the control used it. The innermost container is asked first.
    virtual bool ContainerKey(win::UINT virtualKey, unsigned shift);

    // The window procedure of the control. Overrides handle their own messages and pass
    // the rest to the base.
    virtual void WndProc(TMessage& message);

protected:
    virtual void CreateParams(TCreateParams& params);
    virtual void CreateHandle();
    void DestroyHandle();
    // Called once the window exists.
    virtual void CreateWnd() {}

    // Typed handlers of WndProc; the defaults do nothing but Paint's children.
    virtual void Paint(TCanvas& canvas);
    // Fills the background with the control's colour; false to leave it unerased.
    virtual bool EraseBackground(win::HDC dc);
    virtual void MouseDown(TMouseButton button, unsigned shift, int x, int y);
    virtual void MouseUp(TMouseButton button, unsigned shift, int x, int y);
    virtual void MouseMove(unsigned shift, int x, int y);
    virtual void DblClick(TMouseButton button, unsigned shift, int x, int y);
    // True when the key was used.
    virtual bool KeyDown(win::UINT virtualKey, unsigned shift);
    virtual void KeyUp(win::UINT virtualKey, unsigned shift);
    virtual void KeyPress(char character);
    virtual void DoEnter();
    virtual void DoExit();
    // A control below this one got, or is given, the focus: each control passes the news
    // on to its parent and the form answers it.
    virtual void ChildFocused(TWinControl& control);
    virtual void Resize() {}
    // Fills in what the dump shows beyond the window's own state.
    virtual void Describe(WindowDetails& details);

    void BoundsChanged() override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void TextChanged() override;
    void ColorChanged() override { Invalidate(); }
    void ParentColorChanged() override;
    void ParentFontChanged() override;
    void FocusIfAble() override;
    void FontChanged() override { Invalidate(); }

    // Paints the graphic children (labels) that lie in the clip area.
    void PaintControls(TCanvas& canvas);
    // Scales every child by multiplier / divisor.
    void ScaleControls(int multiplier, int divisor);
    // Places children aligned to fill the client area.
    void AlignControls();

    // While painting, bound to the paint DC; otherwise to a memory DC for measuring.
    TCanvas& Canvas();

private:
    static win::LRESULT StandardWndProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    void Dispatch(TMessage& message);
    void PaintHandler();
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    win::HWND handle_{};
    std::vector<TControl*> controls_;
    bool tabStop_ = false;
    TCanvas canvas_;
    win::HDC measuringDc_{};

    friend class TControl;
};

// Shift state of a mouse message's wParam, and of the keyboard now.
unsigned MouseShiftState(win::WPARAM wParam);
unsigned KeyboardShiftState();

} // namespace velmora
