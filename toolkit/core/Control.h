// The base of every control: where it sits in its parent, whether it shows and takes
// input, its text, hint, colour and font (each its own or its parent's), its help
// context and tab order, and its click event. Windowed controls (TWinControl) own a
// window of the window system; graphic controls (TGraphicControl) draw on their parent.
#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/Geometry.h"
#include "platform/user/VirtualKeys.h"
#include "toolkit/core/Component.h"
#include "toolkit/core/Font.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class TWinControl;
class TForm;

using TNotifyEvent = std::function<void()>;

enum TAlign { alNone, alClient };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Modifier keys and mouse buttons held, as a set of bits.
enum TShiftState : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
};

// Left, Up, Right or Down: the keys that grids, notebooks and radio buttons move by
// themselves instead of leaving them to the form.
constexpr bool IsArrowKey(win::UINT virtualKey)
{
    return virtualKey == win::VK_LEFT || virtualKey == win::VK_UP || virtualKey == win::VK_RIGHT ||
           virtualKey == win::VK_DOWN;
}

// A letter or digit key: the keys that choose a control by the underlined letter of its
// caption.
constexpr bool IsMnemonicKey(win::UINT virtualKey)
{
    return (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
}

// Modal results of forms and buttons.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    const PropertyList& PublishedProperties() const override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    // The form the control stands on (itself for a form), or null; null too while that
    // form is being destroyed, when it is a form no more.
    TForm* ParentForm();

    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.right - bounds_.left; }
    int Height() const { return bounds_.bottom - bounds_.top; }
    // In the parent's client coordinates.
    const win::RECT& BoundsRect() const { return bounds_; }
    virtual void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    // (0, 0, width, height) unless the control has a frame of its own.
    virtual win::RECT ClientRect() const;
    int ClientWidth() const { return ClientRect().right; }
    int ClientHeight() const { return ClientRect().bottom; }
    virtual void SetClientSize(int width, int height);
    void SetClientWidth(int width) { SetClientSize(width, ClientHeight()); }
    void SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }
    win::POINT ClientToScreen(win::POINT point) const;
    win::POINT ScreenToClient(win::POINT point) const;

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    // Visible and enabled, and so is every parent up to the form.
    bool Showing() const;

    const std::string& Caption() const { return caption_; }
    const std::string& Text() const { return caption_; }
    void SetCaption(std::string_view caption);
    void SetText(std::string_view text) { SetCaption(text); }

    const std::string& Hint() const { return hint_; }
    void SetHint(std::string_view hint) { hint_ = hint; }
    // The hint switch: the control's own once one is given, else its parent's (a control
    // without a parent follows no one: off).
    bool ShowHint() const;
    bool HasOwnShowHint() const { return ownShowHint_.has_value(); }
    void SetShowHint(bool on) { ownShowHint_ = on; }
    void SetParentShowHint(bool follow);

    // Colour and font, each the control's own once set, else the parent's.
    win::ColorValue Color() const;
    void SetColor(win::ColorValue color);
    bool ParentColor() const { return !ownColor_; }
    void SetParentColor(bool follow);
    const TFont& Font() const;
    void SetFont(const TFont& font);
    // The control's own font, made from the one it has now if it followed its parent.
    TFont& OwnFont();
    void SetFontName(std::string_view name);
    void SetFontHeight(int height);
    void SetFontSize(int points);
    void SetFontBold(bool bold);
    void SetFontColor(win::ColorValue color);
    bool ParentFont() const { return !ownFont_; }

    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }

    TNotifyEvent OnClick;
    // Runs the click event; an exception from it goes to the caller.
    virtual void Click();

    // The letter after "&" in the caption, lower case; 0 for none.
    char Accelerator() const;
    // Alt with the letter, or the letter alone while the focused control takes no typed
    // text: true when the control took it. The default focuses and clicks a control whose
    // accelerator it is.
    virtual bool DialogChar(char letter);

    // Repaints the control (for a graphic control, its part of the parent).
    virtual void Invalidate();

    // The control's own window, or null: a graphic control has none, nor a windowed one
    // whose window is not made yet.
    virtual win::HWND ExistingHandle() const { return {}; }

    // A windowed control under the point in client coordinates, or a graphic child of it;
    // null when the point is outside.
    virtual TControl* ControlAtPos(win::POINT point);

    // Multiplies positions and sizes by multiplier / divisor, each rounded.
    virtual void ChangeScale(int multiplier, int divisor);

protected:
    // The letter is this control's accelerator, and the control shows.
    bool IsAccelerator(char letter) const;

    // A form answers itself.
    virtual TForm* AsForm() { return nullptr; }
    // A windowed control takes the focus here when it may; a graphic one cannot.
    virtual void FocusIfAble() {}

    // Notifications of state changes, for controls that show them.
    virtual void BoundsChanged() {}
    virtual void VisibleChanged() {}
    virtual void EnabledChanged() {}
    virtual void TextChanged() {}
    virtual void ColorChanged() {}
    virtual void FontChanged() {}
    // This control's colour or font changed: a container tells the children that follow
    // it, and theirs.
    virtual void ParentColorChanged() {}
    virtual void ParentFontChanged() {}

private:
    // Sets a copy of the font the control has now, as `change` leaves it.
    template <typename Change>
    void ChangeFont(Change change)
    {
        TFont font = Font();
        change(font);
        SetFont(font);
    }

    TWinControl* parent_ = nullptr;
    win::RECT bounds_{};
    TAlign align_ = TAlign::alNone;
    bool visible_ = true;
    bool enabled_ = true;
    std::string caption_;
    std::string hint_;
    std::optional<bool> ownShowHint_;
    std::optional<win::ColorValue> ownColor_;
    std::optional<TFont> ownFont_;
    int helpContext_ = 0;
    int tabOrder_ = -1;

    friend class TWinControl;
};

// Rounds value * multiplier / divisor to the nearest whole number, halves away from zero.
int MulDiv(int value, int multiplier, int divisor);

} // namespace velmora
