// The state every control has, and how the inherited parts (hint switch, colour, font)
// follow the parent.
#include "toolkit/core/Control.h"

#include "toolkit/core/Application.h"
#include "toolkit/core/WinControl.h"

#include <cctype>
#include <cstdlib>

namespace velmora {
int MulDiv(int value, int multiplier, int divisor)
{
    long long product = static_cast<long long>(value) * multiplier;
    long long half = std::llabs(divisor) / 2;
    // Division truncates towards zero: pushing the product away from zero by half the
    // divisor rounds halves away from zero, whatever the divisor's sign.
    long long rounded = product >= 0 ? product + half : product - half;
    return static_cast<int>(rounded / divisor);
}

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl()
{
    if (Application)
        Application->ControlDestroying(this);
    if (parent_)
        parent_->RemoveControl(this);
}

const PropertyList& TControl::PublishedProperties() const
{
    static const PropertyList list = TComponent::PublishedProperties().With({
        Write<TControl, int>("Left", &TControl::SetLeft),
        Write<TControl, int>("Top", &TControl::SetTop),
        Write<TControl, int>("Width", &TControl::SetWidth),
        Write<TControl, int>("Height", &TControl::SetHeight),
        Write<TControl, int>("ClientWidth", &TControl::SetClientWidth),
        Write<TControl, int>("ClientHeight", &TControl::SetClientHeight),
        Write<TControl, TAlign>("Align", &TControl::SetAlign),
        Write<TControl, std::string_view>("Caption", &TControl::SetCaption),
        Write<TControl, std::string_view>("Text", &TControl::SetText),
        Write<TControl, win::ColorValue>("Color", &TControl::SetColor),
        Write<TControl, bool>("ParentColor", &TControl::SetParentColor),
        Write<TControl, std::string_view>("Font.Name", &TControl::SetFontName),
        Write<TControl, int>("Font.Height", &TControl::SetFontHeight),
        Write<TControl, int>("Font.Size", &TControl::SetFontSize),
        Write<TControl, bool>("Font.Bold", &TControl::SetFontBold),
        Write<TControl, win::ColorValue>("Font.Color", &TControl::SetFontColor),
        Write<TControl, int>("HelpContext", &TControl::SetHelpContext),
        Write<TControl, std::string_view>("Hint", &TControl::SetHint),
        Write<TControl, bool>("ParentShowHint", &TControl::SetParentShowHint),
        Write<TControl, bool>("ShowHint", &TControl::SetShowHint),
        Write<TControl, int>("TabOrder", &TControl::SetTabOrder),
        Write<TControl, bool>("Visible", &TControl::SetVisible),
        Write<TControl, bool>("Enabled", &TControl::SetEnabled),
        WriteEvent<TControl>("OnClick", &TControl::OnClick),
    });
    return list;
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent_ == parent)
        return;
    if (parent_)
        parent_->RemoveControl(this);
    parent_ = parent;
    if (parent_)
        parent_->InsertControl(this);
}

TForm* TControl::ParentForm()
{
    TControl* control = this;
    while (control->parent_)
        control = control->parent_;
    return control->AsForm();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    win::RECT bounds{left, top, left + width, top + height};
    if (bounds == bounds_)
        return;
    bounds_ = bounds;
    BoundsChanged();
}

win::RECT TControl::ClientRect() const
{
    return {0, 0, Width(), Height()};
}

void TControl::SetClientSize(int width, int height)
{
    win::RECT client = ClientRect();
    SetBounds(Left(), Top(), Width() + width - client.right, Height() + height - client.bottom);
}

win::POINT TControl::ClientToScreen(win::POINT point) const
{
    for (const TControl* control = this; control; control = control->parent_) {
        if (win::HWND window = control->ExistingHandle(); window != win::HWND{}) {
            win::POINT screen = point;
            win::ClientToScreen(window, &screen);
            return screen;
        }
        point.x += control->Left();
        point.y += control->Top();
    }
    return point;
}

win::POINT TControl::ScreenToClient(win::POINT point) const
{
    win::POINT origin = ClientToScreen({0, 0});
    return {point.x - origin.x, point.y - origin.y};
}

void TControl::SetAlign(TAlign align)
{
    if (align_ == align)
        return;
    align_ = align;
    if (parent_)
        parent_->AlignControls();
}

void TControl::SetVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    VisibleChanged();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    EnabledChanged();
}

bool TControl::Showing() const
{
    for (const TControl* control = this; control; control = control->parent_)
        if (!control->visible_ || !control->enabled_)
            return false;
    return true;
}

void TControl::SetCaption(std::string_view caption)
{
    if (caption_ == caption)
        return;
    caption_ = caption;
    TextChanged();
}

bool TControl::ShowHint() const
{
    for (const TControl* control = this; control; control = control->parent_)
        if (control->ownShowHint_)
            return *control->ownShowHint_;
    return false;
}

void TControl::SetParentShowHint(bool follow)
{
    if (follow)
        ownShowHint_.reset();
    else if (!ownShowHint_)
        ownShowHint_ = parent_ ? parent_->ShowHint() : false;
}

win::ColorValue TControl::Color() const
{
    for (const TControl* control = this; control; control = control->parent_)
        if (control->ownColor_)
            return *control->ownColor_;
    return win::SystemColorValue(win::COLOR_BTNFACE);
}

void TControl::SetColor(win::ColorValue color)
{
    if (ownColor_ == color)
        return;
    ownColor_ = color;
    ColorChanged();
    ParentColorChanged();
}

void TControl::SetParentColor(bool follow)
{
    if (follow == !ownColor_)
        return;
    if (follow)
        ownColor_.reset();
    else
        ownColor_ = Color();
    ColorChanged();
    ParentColorChanged();
}

const TFont& TControl::Font() const
{
    static const TFont standard;
    for (const TControl* control = this; control; control = control->parent_)
        if (control->ownFont_)
            return *control->ownFont_;
    return standard;
}

void TControl::SetFont(const TFont& font)
{
    if (ownFont_ && *ownFont_ == font)
        return;
    ownFont_ = font;
    FontChanged();
    ParentFontChanged();
}

TFont& TControl::OwnFont()
{
    if (!ownFont_)
        ownFont_ = Font();
    return *ownFont_;
}

void TControl::SetFontName(std::string_view name)
{
    ChangeFont([&](TFont& font) { font.SetName(name); });
}

void TControl::SetFontHeight(int height)
{
    ChangeFont([&](TFont& font) { font.SetHeight(height); });
}

void TControl::SetFontSize(int points)
{
    ChangeFont([&](TFont& font) { font.SetSize(points); });
}

void TControl::SetFontBold(bool bold)
{
    ChangeFont([&](TFont& font) { font.SetBold(bold); });
}

void TControl::SetFontColor(win::ColorValue color)
{
    ChangeFont([&](TFont& font) { font.SetColor(color); });
}

void TControl::Click()
{
    if (OnClick)
        OnClick();
}

char TControl::Accelerator() const
{
    for (std::size_t i = 0; i + 1 < caption_.size(); ++i) {
        if (caption_[i] != '&')
            continue;
        if (caption_[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(caption_[i + 1])));
        ++i;
    }
    return 0;
}

bool TControl::IsAccelerator(char letter) const
{
    char accelerator = Accelerator();
    return accelerator != 0 && accelerator == std::tolower(static_cast<unsigned char>(letter)) && Showing();
}

bool TControl::DialogChar(char letter)
{
    if (!IsAccelerator(letter))
        return false;
    FocusIfAble();
    Click();
    return true;
}

void TControl::Invalidate() {}

TControl* TControl::ControlAtPos(win::POINT point)
{
    return point.x >= 0 && point.y >= 0 && point.x < Width() && point.y < Height() ? this : nullptr;
}

void TControl::ChangeScale(int multiplier, int divisor)
{
    SetBounds(MulDiv(Left(), multiplier, divisor), MulDiv(Top(), multiplier, divisor),
              MulDiv(Width(), multiplier, divisor), MulDiv(Height(), multiplier, divisor));
}

} // namespace velmora
