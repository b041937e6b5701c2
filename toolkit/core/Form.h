// Forms: top-level windows with a dialog frame, built from a layout, shown modally or
// not. The form does the dialog keys for its controls: Tab and Shift+Tab, Enter for the
// default button, Esc for the cancel button, a control's underlined letter (with Alt, or
// alone while the focused control takes no typed text), F1 for help, and arrows between
// controls that leave them to it.
#pragma once

#include "toolkit/core/Layout.h"
#include "toolkit/core/WinControl.h"

#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace velmora {

// A form class's event handlers by the names its layout gives them.
template <typename Form>
using THandlerTable = std::initializer_list<std::pair<std::string_view, void (Form::*)()>>;

template <typename Form>
std::function<void()> FindHandler(Form& form, std::string_view name, THandlerTable<Form> table)
{
    for (const auto& entry : table)
        if (entry.first == name)
            return [&form, method = entry.second] { (form.*method)(); };
    return {};
}

enum TBorderStyle { bsDialog, bsSingle, bsNone };

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();
    const PropertyList& PublishedProperties() const override;

    // Builds the form's controls from a layout (the form's own values first) and scales
    // it to the actual text height. A form class then finds its fields and calls Create.
    void ReadLayout(const ComponentLayout& layout);
    // Runs OnCreate; an exception from it is shown in the error box and creation goes on.
    void Create();

    TNotifyEvent OnCreate;
    TNotifyEvent OnClose;

    // Centred on the screen each time it is shown.
    void Show();
    void Hide();
    // Runs the form modally and answers its modal result.
    int ShowModal();
    // The Close command: a modal form gets the modal result Cancel; another is closed.
    void Close();
    bool Modal() const { return modal_; }

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style) { borderStyle_ = style; }

    // The control that has, or last had, the focus on this form.
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    // The next (or previous) tab stop after `from`, in a cycle; null when there is none.
    TWinControl* FindNextControl(TWinControl* from, bool forward);
    void SelectNext(TWinControl* from, bool forward);

    // Push buttons register themselves as the form's default and cancel buttons.
    TControl* DefaultButton() const { return defaultButton_; }
    TControl* CancelButton() const { return cancelButton_; }
    void SetDefaultButton(TControl* button) { defaultButton_ = button; }
    void SetCancelButton(TControl* button) { cancelButton_ = button; }

    // The designed text height ("0" in the form's font) of the layout; scaling multiplies
    // every position and size by the actual height over this.
    int DesignedTextHeight() const { return designedTextHeight_; }
    void SetDesignedTextHeight(int height) { designedTextHeight_ = height; }
    // The actual text height over the designed one, as (actual, designed).
    std::pair<int, int> Scale() const { return scale_; }

    // Dialog keys: true when the form used the key.
    bool DialogKey(win::UINT virtualKey, unsigned shift);
    bool DialogChar(char letter) override;

    // The method of the form that a layout names as an event handler.
    std::function<void()> MethodAddress(std::string_view name) override;

    void SetClientSize(int width, int height) override;
    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void DoEnter() override;
    void ChildFocused(TWinControl& control) override { SetActiveControl(&control); }
    TForm* AsForm() override { return this; }
    // A form class's handlers by name, for layouts: override and answer those it has.
    virtual std::function<void()> Handler(std::string_view name);

private:
    void DoClose();
    void ScaleToFont();
    void Center();
    bool ClickIfShowing(TControl* button);
    bool ShowHelp();

    int modalResult_ = mrNone;
    bool modal_ = false;
    TBorderStyle borderStyle_ = TBorderStyle::bsDialog;
    TWinControl* activeControl_ = nullptr;
    TControl* defaultButton_ = nullptr;
    TControl* cancelButton_ = nullptr;
    int designedTextHeight_ = 0;
    std::pair<int, int> scale_{1, 1};
};

} // namespace velmora
