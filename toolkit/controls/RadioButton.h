// The radio button. Checking one unchecks its checked siblings (the radio buttons of
// the same parent) and runs its click event; unchecking runs nothing. Only a checked
// button is a tab stop, so Tab enters a group at its checked button; the arrow keys move
// to the previous or next button of the group and check it. The button paints its own
// background in its colour (help colour buttons show their colour this way), with the
// caption in the font's colour.
#pragma once

#include "toolkit/controls/ButtonControl.h"

namespace velmora {

class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* owner);

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();
    const PropertyList& PublishedProperties() const override;

    bool Checked() const { return checked_; }
    void SetChecked(bool checked);

    bool WantsKey(win::UINT virtualKey) const override;

protected:
    void Activate() override { SetChecked(true); }
    void Paint(TCanvas& canvas) override;
    bool KeyDown(win::UINT virtualKey, unsigned shift) override;
    // Focus that arrives by keyboard or program checks the button, as Windows' radio
    // buttons do; a mouse press checks it only when released inside.
    void DoEnter() override;
    void Describe(WindowDetails& details) override;

private:
    void UncheckSiblings();
    // The showing radio button before or after this one among its siblings, in tab
    // order, in a cycle; null when there is no other.
    TRadioButton* Neighbour(bool forward) const;

    bool checked_ = false;
};

} // namespace velmora
