// The radio button's exclusion among its siblings, its keyboard moves and its drawing.
#include "toolkit/controls/RadioButton.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/controls/RadioMark.h"
#include "toolkit/core/ControlPaint.h"

#include <algorithm>
#include <vector>

namespace velmora {

// Changes to the checked state pass through SetChecked, whether they come from a click, from focus
// arriving by other means than the mouse, or from the published property. It moves the tab stop
// with the check, clears the sibling buttons and then runs the click event. Arrow keys only move
// the focus; the check follows when DoEnter runs on the button that receives it.
TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner)
{
    SetTabStop(false);
}

const ComponentClass& TRadioButton::StaticClass()
{
    static const ComponentClass radioButtonClass{"TRadioButton",
                                                 [](TComponent* owner) { return new TRadioButton(owner); }};
    return radioButtonClass;
}

const ComponentClass& TRadioButton::Class() const
{
    return StaticClass();
}

const PropertyList& TRadioButton::PublishedProperties() const
{
    static const PropertyList list = TButtonControl::PublishedProperties().With({
        Write<TRadioButton, bool>("Checked", &TRadioButton::SetChecked),
    });
    return list;
}

void TRadioButton::SetChecked(bool checked)
{
    if (checked_ == checked)
        return;
    checked_ = checked;
    SetTabStop(checked);
    Invalidate();
    if (!checked)
        return;
    // The siblings are cleared before the click runs, so a handler finds this button alone checked
    // among them. A sibling's own SetChecked(false) returns before reaching this line, so the
    // calls go no deeper and run no click.
    UncheckSiblings();
    Click();
}

void TRadioButton::UncheckSiblings()
{
    if (!Parent())
        return;
    for (TControl* sibling : Parent()->Controls())
        if (auto* radio = dynamic_cast<TRadioButton*>(sibling); radio && radio != this)
            radio->SetChecked(false);
}

TRadioButton* TRadioButton::Neighbour(bool forward) const
{
    if (!Parent())
        return nullptr;
    std::vector<TRadioButton*> group;
    // This button joins the list even when it cannot take focus itself, since its place is needed
    // to find the next one.
    for (TControl* sibling : Parent()->TabOrderedControls())
        if (auto* radio = dynamic_cast<TRadioButton*>(sibling); radio && (radio == this || radio->CanFocus()))
            group.push_back(radio);
    auto self = std::find(group.begin(), group.end(), this);
    if (group.size() < 2 || self == group.end())
        return nullptr;
    auto index = static_cast<std::size_t>(self - group.begin());
    // Adding the size before subtracting keeps the unsigned index from wrapping: with three
    // buttons, back from 0 gives (0 + 3 - 1) % 3 = 2.
    std::size_t next = forward ? (index + 1) % group.size() : (index + group.size() - 1) % group.size();
    return group[next];
}

bool TRadioButton::WantsKey(win::UINT virtualKey) const
{
    return IsArrowKey(virtualKey) || TButtonControl::WantsKey(virtualKey);
}

bool TRadioButton::KeyDown(win::UINT virtualKey, unsigned shift)
{
    if (!IsArrowKey(virtualKey))
        return TButtonControl::KeyDown(virtualKey, shift);
    bool forward = virtualKey == win::VK_RIGHT || virtualKey == win::VK_DOWN;
    if (TRadioButton* next = Neighbour(forward))
        next->SetFocus();
    return true;
}

void TRadioButton::DoEnter()
{
    if (!FocusingByMouse())
        SetChecked(true);
    TButtonControl::DoEnter();
}

void TRadioButton::Paint(TCanvas& canvas)
{
    win::HDC dc = canvas.Handle();
    bool enabled = Enabled();
    DrawRadioMark(dc, 0, (Height() - RadioMarkSize) / 2, checked_, Pressed(), enabled);
    DrawSideCaption(dc, RadioMarkSize);
}

void TRadioButton::Describe(WindowDetails& details)
{
    details.checked = checked_;
    details.color = win::ResolveColor(Color());
}

} // namespace velmora
