// The radio button's exclusion among its siblings, its keyboard moves and its drawing.
#include "toolkit/RadioButton.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/ControlPaint.h"
#include "toolkit/RadioMark.h"

#include <algorithm>
#include <vector>

namespace velmora {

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
    static const PropertyList list = InheritProperties(TButtonControl::PublishedProperties(), {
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
    for (TControl* sibling : Parent()->TabOrderedControls())
        if (auto* radio = dynamic_cast<TRadioButton*>(sibling); radio && (radio == this || radio->CanFocus()))
            group.push_back(radio);
    auto self = std::find(group.begin(), group.end(), this);
    if (group.size() < 2 || self == group.end())
        return nullptr;
    auto index = static_cast<std::size_t>(self - group.begin());
    std::size_t next = forward ? (index + 1) % group.size() : (index + group.size() - 1) % group.size();
    return group[next];
}

bool TRadioButton::WantsKey(win::UINT virtualKey) const
{
    switch (virtualKey) {
    case win::VK_LEFT: case win::VK_UP: case win::VK_RIGHT: case win::VK_DOWN:
        return true;
    default:
        return TButtonControl::WantsKey(virtualKey);
    }
}

bool TRadioButton::KeyDown(win::UINT virtualKey, unsigned shift)
{
    bool forward = virtualKey == win::VK_RIGHT || virtualKey == win::VK_DOWN;
    if (!forward && virtualKey != win::VK_LEFT && virtualKey != win::VK_UP)
        return TButtonControl::KeyDown(virtualKey, shift);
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
    win::RECT caption{RadioMarkSize + CaptionGap, 0, Width(), Height()};
    constexpr win::UINT format = win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE;
    win::RECT text = DrawCaption(dc, Caption(), caption, format, Font().Color(), enabled);
    if (Focused() && !Caption().empty()) {
        int height = text.bottom - text.top;
        int top = (Height() - height) / 2;
        DrawCaptionFocus(dc, {text.left, top, text.right, top + height});
    }
}

void TRadioButton::Describe(WindowDetails& details)
{
    details.checked = checked_;
    details.color = win::ResolveColor(Color());
}

} // namespace velmora
