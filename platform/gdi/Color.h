// Colours of the graphics layer: RGB colour references, the system colours of the
// Windows 3.1 default scheme, the shared colour value type (RGB or a system colour)
// and the 20-entry default palette.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <array>
#include <cstdint>

namespace win {

// Red in bits 0-7, green in 8-15, blue in 16-23; bits 24-31 are zero.
using COLORREF = DWORD;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue)
{
    return static_cast<COLORREF>(red) | static_cast<COLORREF>(green) << 8 | static_cast<COLORREF>(blue) << 16;
}
constexpr BYTE GetRValue(COLORREF color)
{
    return static_cast<BYTE>(color & 0xFF);
}
constexpr BYTE GetGValue(COLORREF color)
{
    return static_cast<BYTE>(color >> 8 & 0xFF);
}
constexpr BYTE GetBValue(COLORREF color)
{
    return static_cast<BYTE>(color >> 16 & 0xFF);
}

inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int SystemColorCount = 21;

// The current colour of a system colour; an index outside the table gives black.
COLORREF GetSysColor(int index);

// Changes system colours (indices outside the table are skipped). The window system
// repaints; this only changes what GetSysColor answers.
void SetSysColors(int count, const int* indices, const COLORREF* colors);

// The colour value shared by the applet and its toolkit: a non-negative value is an RGB
// colour (a COLORREF); a negative value -(n + 1) names system colour n.
using ColorValue = std::int32_t;

constexpr ColorValue SystemColorValue(int index)
{
    return -(index + 1);
}
constexpr bool IsSystemColorValue(ColorValue value)
{
    return value < 0;
}

// The RGB colour a colour value stands for now. Bits 24-31 of an RGB value are dropped;
// a system colour outside the table resolves to black.
COLORREF ResolveColor(ColorValue value);

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

inline constexpr int DefaultPaletteSize = 20;

// The system's default palette: the eight dark VGA colours at 0-7, four extra colours at
// 8-11 and the eight bright VGA colours at 12-19.
const std::array<PALETTEENTRY, DefaultPaletteSize>& DefaultPalette();

constexpr COLORREF PaletteColor(const PALETTEENTRY& entry)
{
    return RGB(entry.peRed, entry.peGreen, entry.peBlue);
}

} // namespace win
