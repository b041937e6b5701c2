// The push button. A default button is clicked by Enter wherever the focus is (unless
// another push button has it) and is drawn with the thick frame; while another push
// button has the focus, that one is drawn thick instead, as Windows does. A cancel
// button is clicked by Esc. A button's modal result goes to its form before its click
// event runs, so a failing handler still ends a modal run.
#pragma once

#include "toolkit/controls/ButtonControl.h"

namespace velmora {

class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* owner);
    ~TButton() override;

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();
    const PropertyList& PublishedProperties() const override;

    bool Default() const { return default_; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool isCancel);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    // Sets the form's modal result (when the button has one), then runs OnClick.
    void Click() override;

    void SetParent(TWinControl* parent) override;
    bool WantsKey(win::UINT virtualKey) const override;

    // Drawn with the thick frame now: focused, or the default button while no other
    // push button has the focus.
    bool DrawnAsDefault();

protected:
    void Activate() override { Click(); }
    void Paint(TCanvas& canvas) override;
    // Draws what lies on the face (the caption; a bitmap button adds its glyph) inside
    // `face`, and answers the rectangle the focus rectangle goes around.
    virtual win::RECT PaintContent(TCanvas& canvas, const win::RECT& face);
    bool KeyDown(win::UINT virtualKey, unsigned shift) override;
    void DoEnter() override;
    void DoExit() override;

private:
    // Makes the form's default and cancel buttons agree with this button's switches.
    void RegisterWithForm();
    void UnregisterFromForm();
    void InvalidateDefaultButton();

    bool default_ = false;
    bool cancel_ = false;
    int modalResult_ = mrNone;
};

} // namespace velmora
