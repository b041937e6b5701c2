// The system colour table (Windows 3.1's default scheme), colour values and the default
// palette.
#include "platform/gdi/Color.h"

namespace win {

namespace {

std::array<COLORREF, SystemColorCount> DefaultScheme()
{
    std::array<COLORREF, SystemColorCount> colors{};
    colors[COLOR_SCROLLBAR] = RGB(192, 192, 192);
    colors[COLOR_BACKGROUND] = RGB(192, 192, 192);
    colors[COLOR_ACTIVECAPTION] = RGB(0, 0, 128);
    colors[COLOR_INACTIVECAPTION] = RGB(255, 255, 255);
    colors[COLOR_MENU] = RGB(255, 255, 255);
    colors[COLOR_WINDOW] = RGB(255, 255, 255);
    colors[COLOR_WINDOWFRAME] = RGB(0, 0, 0);
    colors[COLOR_MENUTEXT] = RGB(0, 0, 0);
    colors[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
    colors[COLOR_CAPTIONTEXT] = RGB(255, 255, 255);
    colors[COLOR_ACTIVEBORDER] = RGB(192, 192, 192);
    colors[COLOR_INACTIVEBORDER] = RGB(192, 192, 192);
    colors[COLOR_APPWORKSPACE] = RGB(255, 255, 255);
    colors[COLOR_HIGHLIGHT] = RGB(0, 0, 128);
    colors[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
    colors[COLOR_BTNFACE] = RGB(192, 192, 192);
    colors[COLOR_BTNSHADOW] = RGB(128, 128, 128);
    colors[COLOR_GRAYTEXT] = RGB(128, 128, 128);
    colors[COLOR_BTNTEXT] = RGB(0, 0, 0);
    colors[COLOR_INACTIVECAPTIONTEXT] = RGB(0, 0, 0);
    colors[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
    return colors;
}

std::array<COLORREF, SystemColorCount>& SystemColors()
{
    static std::array<COLORREF, SystemColorCount> colors = DefaultScheme();
    return colors;
}

bool InTable(int index)
{
    return index >= 0 && index < SystemColorCount;
}

} // namespace

COLORREF GetSysColor(int index)
{
    return InTable(index) ? SystemColors()[index] : RGB(0, 0, 0);
}

void SetSysColors(int count, const int* indices, const COLORREF* colors)
{
    if (!indices || !colors)
        return;
    for (int i = 0; i < count; ++i) {
        if (InTable(indices[i]))
            SystemColors()[indices[i]] = colors[i] & 0x00FFFFFF;
    }
}

COLORREF ResolveColor(ColorValue value)
{
    if (IsSystemColorValue(value)) {
        // -(n + 1) = n's complement; computed so that INT32_MIN cannot overflow.
        return GetSysColor(~value);
    }
    return static_cast<COLORREF>(value) & 0x00FFFFFF;
}

const std::array<PALETTEENTRY, DefaultPaletteSize>& DefaultPalette()
{
    static constexpr std::array<PALETTEENTRY, DefaultPaletteSize> palette{{
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
        {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
        {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
        {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    }};
    return palette;
}

} // namespace win
