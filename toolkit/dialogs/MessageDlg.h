// The toolkit's message dialog: a box of a kind (warning, error, information,
// confirmation) with the buttons a caller asks for and a help context, answering the
// modal result of the button chosen.
#pragma once

#include "toolkit/core/Control.h"

#include <initializer_list>
#include <string_view>

namespace velmora {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The buttons, in the order a dialog shows them.
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbHelp };

inline constexpr int mrAll = mrNo + 1;

// A set of buttons: TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}.
class TMsgDlgButtons {
public:
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons)
    {
        for (TMsgDlgBtn button : buttons)
            bits_ |= Bit(button);
    }
    constexpr bool Contains(TMsgDlgBtn button) const { return (bits_ & Bit(button)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }

private:
    static constexpr unsigned Bit(TMsgDlgBtn button) { return 1u << static_cast<unsigned>(button); }
    unsigned bits_ = 0;
};

inline constexpr TMsgDlgButtons mbYesNoCancel{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{TMsgDlgBtn::mbAbort, TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbIgnore};

// Shows the dialog modally and answers the chosen button's modal result (mrYes, mrNo,
// mrOk, ...). Captions by type: "Warning", "Error", "Information", "Confirm", and the
// application's title for mtCustom, which has no icon. The default button is OK or Yes
// where there is one, else the first; Esc chooses Cancel, else No, else OK where there is
// one; F1 (and the Help button) asks the application for help on `helpContext`, leaving
// the dialog open. An empty set shows OK alone.
int MessageDlg(std::string_view text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

} // namespace velmora
