// The common colour dialog: ChooseColor and its record. The dialog ("Color") offers the
// 48 basic colours and 16 custom colours and, behind "Define Custom Colors >>", the
// custom part: the spectrum of hue and saturation, the luminosity bar, the "Color|Solid"
// box, the hue, saturation, luminosity, red, green and blue fields and "Add to Custom
// Colors".
#pragma once

#include "platform/gdi/Color.h"
#include "platform/kernel/WinTypes.h"

namespace win {

inline constexpr DWORD CC_RGBINIT = 0x00000001;         // start at rgbResult
inline constexpr DWORD CC_FULLOPEN = 0x00000002;        // start with the custom part shown
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004; // no custom part

inline constexpr int CustomColorCount = 16;

struct CHOOSECOLOR {
    DWORD lStructSize = sizeof(CHOOSECOLOR);
    HWND hwndOwner{};
    COLORREF rgbResult = 0;
    // The 16 custom colours, read at the start and written back when the user confirms.
    COLORREF* lpCustColors = nullptr;
    DWORD Flags = 0;
};

// Runs the dialog modally. OK answers TRUE with the chosen colour in rgbResult and the
// custom colours in lpCustColors; Cancel, Esc and Close answer FALSE and change nothing.
// The start colour is rgbResult with CC_RGBINIT, black without; the cell of that colour
// (a basic one first) is chosen where there is one. A record of the wrong size, no
// custom colours, no toolkit or no window system answer FALSE at once.
BOOL ChooseColor(CHOOSECOLOR* choose);

} // namespace win
