// The message dialog: a box form designed from the dialog's type and buttons.
#include "toolkit/dialogs/MessageDlg.h"

#include "toolkit/core/Application.h"
#include "toolkit/dialogs/MessageBox.h"

#include <array>

namespace velmora {
namespace {

// Turns a message type and a set of buttons into a BoxDesign and runs it in a TMessageForm. Two
// constant tables supply the captions, icons and results. The buttons are collected first, because
// the default and cancel choices are indexes into the finished row.
struct TypeLook {
    TMsgDlgType type;
    std::string_view caption;
    TBoxIcon icon;
};

constexpr std::array TypeLooks{
    TypeLook{TMsgDlgType::mtWarning, "Warning", TBoxIcon::biExclamation},
    TypeLook{TMsgDlgType::mtError, "Error", TBoxIcon::biStop},
    TypeLook{TMsgDlgType::mtInformation, "Information", TBoxIcon::biInformation},
    TypeLook{TMsgDlgType::mtConfirmation, "Confirm", TBoxIcon::biQuestion},
};

struct ButtonLook {
    TMsgDlgBtn button;
    BoxButton box;
};

// In the order the buttons stand in the row. The Help button's result 0 leaves the
// dialog open.
constexpr std::array ButtonLooks{
    ButtonLook{TMsgDlgBtn::mbYes, {"&Yes", mrYes}},
    ButtonLook{TMsgDlgBtn::mbNo, {"&No", mrNo}},
    ButtonLook{TMsgDlgBtn::mbOK, {"OK", mrOk}},
    ButtonLook{TMsgDlgBtn::mbCancel, {"Cancel", mrCancel}},
    ButtonLook{TMsgDlgBtn::mbAbort, {"&Abort", mrAbort}},
    ButtonLook{TMsgDlgBtn::mbRetry, {"&Retry", mrRetry}},
    ButtonLook{TMsgDlgBtn::mbIgnore, {"&Ignore", mrIgnore}},
    ButtonLook{TMsgDlgBtn::mbAll, {"&All", mrAll}},
    ButtonLook{TMsgDlgBtn::mbHelp, {"&Help", mrNone}},
};

// Where in the row the first button with one of these results stands.
std::optional<std::size_t> FindResult(const std::vector<BoxButton>& buttons, std::initializer_list<int> results)
{
    // The order of results outranks the order of the row: for mrOk, mrYes and a row of Yes, OK the
    // answer is 1.
    for (int result : results)
        for (std::size_t index = 0; index < buttons.size(); ++index)
            if (buttons[index].result == result)
                return index;
    return std::nullopt;
}

void SetLook(BoxDesign& design, TMsgDlgType type)
{
    // The title is set first and stays for mtCustom, which has no row in TypeLooks.
    design.caption = Application ? Application->Title() : std::string();
    for (const TypeLook& look : TypeLooks)
        if (look.type == type) {
            design.caption = look.caption;
            design.icon = look.icon;
        }
}

} // namespace

int MessageDlg(std::string_view text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext)
{
    if (!Application)
        return mrNone;
    BoxDesign design;
    design.text = text;
    design.helpContext = helpContext;
    design.owner = win::GetActiveWindow();
    SetLook(design, type);
    // Filled in before the row is built, so the searches below find OK as both default and cancel.
    if (buttons.Empty())
        buttons = {TMsgDlgBtn::mbOK};
    // Walking the table, not the caller's list, fixes the row's order.
    for (const ButtonLook& look : ButtonLooks)
        if (buttons.Contains(look.button))
            design.buttons.push_back(look.box);
    design.defaultButton = FindResult(design.buttons, {mrOk, mrYes}).value_or(0);
    // Stays empty for Abort, Retry, Ignore, so Esc does nothing there.
    design.cancelButton = FindResult(design.buttons, {mrCancel, mrNo, mrOk});
    TMessageForm dialog(nullptr, design);
    return dialog.Prepare() ? dialog.Execute() : mrNone;
}

} // namespace velmora
