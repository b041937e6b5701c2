// How a dump learns what only a window's own code knows: the toolkit control's name and
// its state. The dump sends each window the message registered under
// DescribeWindowMessageName with lParam pointing at a WindowDetails; a window that has
// details fills in those that apply and answers TRUE. Others leave it to DefWindowProc,
// which answers 0.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <optional>
#include <string>

namespace velmora {

inline constexpr const char* DescribeWindowMessageName = "VelmoraDescribeWindow";

struct WindowDetails {
    std::string name;                // the control's name in its form ("Edit1", "CB_ELR")
    std::optional<bool> checked;     // check boxes, radio buttons, switches
    std::optional<int> value;        // spin edits and other numeric controls
    std::optional<int> itemIndex;    // radio groups, lists, grids: the selected item
    std::optional<win::DWORD> color; // a COLORREF, for controls that show a colour
};

} // namespace velmora
