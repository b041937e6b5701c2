// The check box: a sunken white square with a black tick when checked, and its caption
// to the right. Every change of its state runs its click event, whether the user or the
// program made it; setting the state it already has runs nothing.
#pragma once

#include "toolkit/controls/ButtonControl.h"

namespace velmora {

class TCheckBox : public TButtonControl {
public:
    explicit TCheckBox(TComponent* owner) : TButtonControl(owner) {}

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();
    const PropertyList& PublishedProperties() const override;

    bool Checked() const { return checked_; }
    void SetChecked(bool checked);

    // The side of the square.
    static constexpr int BoxSize = 13;

protected:
    void Activate() override { SetChecked(!checked_); }
    void Paint(TCanvas& canvas) override;
    void Describe(WindowDetails& details) override;

private:
    bool checked_ = false;
};

} // namespace velmora
