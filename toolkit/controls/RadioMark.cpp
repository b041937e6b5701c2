// The radio mark as pixel art in system-colour roles, so that it follows the colour
// scheme.
#include "toolkit/controls/RadioMark.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/Gdi.h"

#include <array>
#include <string_view>

namespace velmora {
namespace {

// s shadow, k frame (black), h highlight, f face, w the inside, d the dot of a checked
// mark (the inside when unchecked), '.' untouched.
// Pixel art drawn a row to a line; clang-format would pack the rows together.
// clang-format off
constexpr std::array<std::string_view, RadioMarkSize> MarkRows{
    "....ssss....",
    "..sskkkkss..",
    ".skkwwwwkkh.",
    ".skwwwwwwfh.",
    "skwwwddwwwfh",
    "skwwddddwwfh",
    "skwwddddwwfh",
    "skwwwddwwwfh",
    ".skwwwwwwfh.",
    ".sffwwwwffh.",
    "..hhffffhh..",
    "....hhhh....",
};
// clang-format on

struct MarkColors {
    win::COLORREF inside;
    win::COLORREF dot;
};

bool ColorOf(char role, const MarkColors& colors, win::COLORREF& color)
{
    switch (role) {
    case 's':
        color = win::GetSysColor(win::COLOR_BTNSHADOW);
        return true;
    case 'k':
        color = win::GetSysColor(win::COLOR_WINDOWFRAME);
        return true;
    case 'h':
        color = win::GetSysColor(win::COLOR_BTNHIGHLIGHT);
        return true;
    case 'f':
        color = win::GetSysColor(win::COLOR_BTNFACE);
        return true;
    case 'w':
        color = colors.inside;
        return true;
    case 'd':
        color = colors.dot;
        return true;
    default:
        return false;
    }
}

} // namespace

void DrawRadioMark(win::HDC dc, int x, int y, bool checked, bool pressed, bool enabled)
{
    MarkColors colors{};
    colors.inside = win::GetSysColor(pressed || !enabled ? win::COLOR_BTNFACE : win::COLOR_WINDOW);
    if (checked)
        colors.dot = win::GetSysColor(enabled ? win::COLOR_WINDOWTEXT : win::COLOR_BTNSHADOW);
    else
        colors.dot = colors.inside;
    for (int row = 0; row < RadioMarkSize; ++row)
        for (int column = 0; column < RadioMarkSize; ++column) {
            win::COLORREF color = 0;
            if (ColorOf(MarkRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], colors, color))
                win::SetPixel(dc, x + column, y + row, color);
        }
}

} // namespace velmora
