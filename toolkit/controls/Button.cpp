// The push button: default and cancel registration with the form, the modal result,
// and its face.
#include "toolkit/controls/Button.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"
#include "toolkit/core/Form.h"

namespace velmora {

TButton::TButton(TComponent* owner) : TButtonControl(owner) {}

TButton::~TButton()
{
    UnregisterFromForm();
}

const ComponentClass& TButton::StaticClass()
{
    static const ComponentClass buttonClass{"TButton", [](TComponent* owner) { return new TButton(owner); }};
    return buttonClass;
}

const ComponentClass& TButton::Class() const
{
    return StaticClass();
}

const PropertyList& TButton::PublishedProperties() const
{
    static const PropertyList list = TButtonControl::PublishedProperties().With({
        Write<TButton, bool>("Cancel", &TButton::SetCancel),
        Write<TButton, bool>("Default", &TButton::SetDefault),
        Write<TButton, int>("ModalResult", &TButton::SetModalResult),
    });
    return list;
}

void TButton::SetDefault(bool isDefault)
{
    if (default_ == isDefault)
        return;
    default_ = isDefault;
    Invalidate();
    RegisterWithForm();
}

void TButton::SetCancel(bool isCancel)
{
    if (cancel_ == isCancel)
        return;
    cancel_ = isCancel;
    RegisterWithForm();
}

void TButton::RegisterWithForm()
{
    TForm* form = ParentForm();
    if (!form)
        return;
    if (default_) {
        // The button that stops being the default one loses its thick frame.
        if (auto* previous = dynamic_cast<TButton*>(form->DefaultButton()); previous && previous != this)
            previous->Invalidate();
        form->SetDefaultButton(this);
    } else if (form->DefaultButton() == this) {
        form->SetDefaultButton(nullptr);
    }
    if (cancel_)
        form->SetCancelButton(this);
    else if (form->CancelButton() == this)
        form->SetCancelButton(nullptr);
}

void TButton::UnregisterFromForm()
{
    // A form being destroyed is no TForm any more: ParentForm() then answers null.
    TForm* form = ParentForm();
    if (!form)
        return;
    if (form->DefaultButton() == this)
        form->SetDefaultButton(nullptr);
    if (form->CancelButton() == this)
        form->SetCancelButton(nullptr);
}

void TButton::SetParent(TWinControl* parent)
{
    if (parent == Parent())
        return;
    UnregisterFromForm();
    TButtonControl::SetParent(parent);
    RegisterWithForm();
}

void TButton::Click()
{
    if (modalResult_ != mrNone)
        if (TForm* form = ParentForm())
            form->SetModalResult(modalResult_);
    TButtonControl::Click();
}

bool TButton::WantsKey(win::UINT virtualKey) const
{
    // Enter clicks the focused push button rather than the form's default one.
    return virtualKey == win::VK_RETURN || TButtonControl::WantsKey(virtualKey);
}

bool TButton::KeyDown(win::UINT virtualKey, unsigned shift)
{
    if (virtualKey != win::VK_RETURN)
        return TButtonControl::KeyDown(virtualKey, shift);
    Click();
    return true;
}

bool TButton::DrawnAsDefault()
{
    if (Focused())
        return true;
    if (dynamic_cast<TButton*>(TWinControl::FromHandle(win::GetFocus())))
        return false;
    // Of two buttons marked default, the form's (the one Enter clicks) is drawn so.
    TForm* form = ParentForm();
    return default_ && (!form || form->DefaultButton() == this);
}

void TButton::InvalidateDefaultButton()
{
    TForm* form = ParentForm();
    auto* defaultButton = form ? dynamic_cast<TButton*>(form->DefaultButton()) : nullptr;
    if (defaultButton && defaultButton != this)
        defaultButton->Invalidate();
}

void TButton::DoEnter()
{
    InvalidateDefaultButton();
    TButtonControl::DoEnter();
}

void TButton::DoExit()
{
    InvalidateDefaultButton();
    TButtonControl::DoExit();
}

void TButton::Paint(TCanvas& canvas)
{
    win::HDC dc = canvas.Handle();
    win::RECT face = ClientRect();
    bool pressed = Pressed();
    DrawButtonFace(dc, face, pressed, DrawnAsDefault());
    // Inside the black frame (two pixels for the thick one) and the bevel.
    win::InflateRect(&face, -3, -3);
    if (pressed)
        win::OffsetRect(&face, 1, 1);
    win::RECT focusAround = PaintContent(canvas, face);
    if (Focused()) {
        win::InflateRect(&focusAround, 2, 1);
        win::IntersectRect(&focusAround, &focusAround, &face);
        win::DrawFocusRect(dc, &focusAround);
    }
}

win::RECT TButton::PaintContent(TCanvas& canvas, const win::RECT& face)
{
    constexpr win::UINT format = win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE;
    win::RECT measured = DrawCaption(canvas.Handle(), Caption(), face, format, Font().Color(), Enabled());
    // DT_CALCRECT measures from the top left; the text itself lies centred.
    int width = measured.right - measured.left;
    int height = measured.bottom - measured.top;
    int left = face.left + (face.right - face.left - width) / 2;
    int top = face.top + (face.bottom - face.top - height) / 2;
    return {left, top, left + width, top + height};
}

} // namespace velmora
