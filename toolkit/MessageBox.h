// Message boxes: the Windows function MessageBox and the box form behind it, which the
// toolkit's message dialog (MessageDlg.h) and error box use too. A box is a small modal
// dialog with an icon, its text broken into lines and a row of push buttons, sized to
// its content and centred on the screen.
#pragma once

#include "platform/user/WinUser.h"
#include "toolkit/BoxIcons.h"
#include "toolkit/Form.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// The MessageBox flags beyond those the window system declares for MessageBeep.
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;
inline constexpr UINT MB_TYPEMASK = 0x000F;
inline constexpr UINT MB_ICONMASK = 0x00F0;
inline constexpr UINT MB_DEFMASK = 0x0F00;

// What MessageBox answers: the button chosen.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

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
