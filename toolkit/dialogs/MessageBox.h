// Message boxes: the Windows function MessageBox and the box form behind it, which the
// toolkit's message dialog (MessageDlg.h) and error box use too. A box is a small modal
// dialog with an icon, its text broken into lines and a row of push buttons, sized to
// its content and centred on the screen.
#pragma once

#include "platform/user/WinUser.h"
#include "toolkit/core/Form.h"
#include "toolkit/dialogs/BoxIcons.h"
#include "toolkit/dialogs/MessageBoxFlags.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// Shows a box modal to the task and answers the button chosen; 0 when the box cannot be
// made. Every enabled visible top-level window of the task is disabled while it runs
// and exactly those are enabled again after; the window active before is activated
// again. Enter chooses the default button, Esc Cancel (or OK when OK is the only
// button), a button's letter (alone or with Alt) that button. When the session ends
// while the box is up, the answer is IDCANCEL, or the default button where there is no
// Cancel.
int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);

} // namespace win

namespace velmora {

// One button of a box: its caption ("&" before the letter Alt chooses) and the answer
// it gives, which is also its modal result.
struct BoxButton {
    std::string_view caption;
    int result;
};

// What a box shows and how its keys answer.
struct BoxDesign {
    std::string text;
    std::string caption;
    TBoxIcon icon = TBoxIcon::biNone;
    std::vector<BoxButton> buttons;
    std::size_t defaultButton = 0;
    // The button Esc and the Close command choose; none: they do nothing.
    std::optional<std::size_t> cancelButton;
    int helpContext = 0;
    // The top-level window the box belongs to, or none.
    win::HWND owner{};
};

class TStaticText;
class TButton;

class TMessageForm : public TForm {
public:
    TMessageForm(TComponent* owner, const BoxDesign& design);

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();

    // Makes the box's windows: false when the window system cannot (none is running).
    bool Prepare();
    // Runs the box modally and answers the chosen button's result. A run that ends
    // because the session ends answers the cancel button's result, or the default's.
    int Execute();

    TStaticText& Message() const { return *message_; }
    TBoxIcon Icon() const { return design_.icon; }
    // The icon's top-left corner in the client area.
    win::POINT IconPosition() const { return iconAt_; }
    TButton& ButtonAt(std::size_t index) const { return *buttons_.at(index); }
    std::size_t ButtonCount() const { return buttons_.size(); }

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint(TCanvas& canvas) override;

private:
    void MakeButtons();
    void Arrange();
    int CaptionBarWidth();

    BoxDesign design_;
    TStaticText* message_ = nullptr;
    std::vector<TButton*> buttons_;
    win::POINT iconAt_{};
};

} // namespace velmora
