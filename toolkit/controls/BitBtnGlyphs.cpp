// The bitmap buttons' glyphs as pixel art. Each is drawn through two bitmaps made from
// its table: a mask, white where the face shows through and black under the glyph, and
// the picture, black where the face shows through. The mask ANDed onto the face and the
// picture ORed over it leave the face untouched around the glyph.
#include "toolkit/controls/BitBtnGlyphs.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/Gdi.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora {
namespace {

using GlyphRows = std::array<std::string_view, ButtonGlyphSize>;

// '.' lets the face show; the letters are the colours of the legend below.
// Pixel art drawn a row to a line; clang-format would pack the rows together.
// clang-format off
constexpr GlyphRows TickRows{
    "..................",
    "..................",
    "..................",
    ".............GGGg.",
    "............GGGg..",
    "...........GGGg...",
    "..........GGGg....",
    ".GGGg....GGGg.....",
    ".gGGGg..GGGg......",
    "..gGGGgGGGg.......",
    "...gGGGGGg........",
    "....gGGGg.........",
    ".....gGg..........",
    "......g...........",
    "..................",
    "..................",
    "..................",
    "..................",
};

constexpr GlyphRows CrossRows{
    "..................",
    "..................",
    "..................",
    "...RRRr.....RRRr..",
    "...rRRRr...RRRr...",
    "....rRRRr.RRRr....",
    ".....rRRRRRRr.....",
    "......rRRRRr......",
    ".......RRRRr......",
    "......RRRRRRr.....",
    ".....RRRrrRRRr....",
    "....RRRr..rRRRr...",
    "...RRRr....rRRRr..",
    "...rrr......rrr...",
    "..................",
    "..................",
    "..................",
    "..................",
};
// clang-format on

constexpr bool RowsAreSquare(const GlyphRows& rows)
{
    for (std::string_view row : rows)
        if (row.size() != static_cast<std::size_t>(ButtonGlyphSize))
            return false;
    return true;
}
static_assert(RowsAreSquare(TickRows) && RowsAreSquare(CrossRows), "a glyph is 18 x 18 pixels");

constexpr win::COLORREF Transparent = 0xFFFFFFFF;

constexpr win::COLORREF LegendColor(char pixel)
{
    switch (pixel) {
    case 'G':
        return win::RGB(0, 255, 0);
    case 'g':
        return win::RGB(0, 128, 0);
    case 'R':
        return win::RGB(255, 0, 0);
    case 'r':
        return win::RGB(128, 0, 0);
    default:
        return Transparent;
    }
}

// 32-bit pixels, 0x00RRGGBB as CreateBitmap takes them.
win::DWORD Packed(win::COLORREF color)
{
    return static_cast<win::DWORD>(win::GetRValue(color)) << 16 | static_cast<win::DWORD>(win::GetGValue(color)) << 8 |
           win::GetBValue(color);
}

struct GlyphPixels {
    std::vector<win::DWORD> mask;
    std::vector<win::DWORD> picture;
};

// With `flat`, every glyph pixel takes that colour: the silhouette of a disabled glyph.
GlyphPixels PixelsOf(const GlyphRows& rows, std::optional<win::COLORREF> flat)
{
    GlyphPixels pixels;
    for (std::string_view row : rows)
        for (char pixel : row) {
            win::COLORREF color = LegendColor(pixel);
            bool clear = color == Transparent;
            pixels.mask.push_back(clear ? 0x00FFFFFF : 0);
            pixels.picture.push_back(clear ? 0 : Packed(flat.value_or(color)));
        }
    return pixels;
}

void BlitBits(win::HDC dc, int x, int y, const std::vector<win::DWORD>& bits, win::DWORD rop)
{
    win::HBITMAP bitmap = win::CreateBitmap(ButtonGlyphSize, ButtonGlyphSize, 1, 32, bits.data());
    win::HDC source = win::CreateCompatibleDC(dc);
    win::HBITMAP previous = win::SelectObject(source, bitmap);
    win::BitBlt(dc, x, y, ButtonGlyphSize, ButtonGlyphSize, source, 0, 0, rop);
    win::SelectObject(source, previous);
    win::DeleteDC(source);
    win::DeleteObject(bitmap);
}

void DrawPixels(win::HDC dc, int x, int y, const GlyphPixels& pixels)
{
    BlitBits(dc, x, y, pixels.mask, win::SRCAND);
    BlitBits(dc, x, y, pixels.picture, win::SRCPAINT);
}

} // namespace

void DrawButtonGlyph(win::HDC dc, TButtonGlyph glyph, int x, int y, bool enabled)
{
    if (glyph == TButtonGlyph::None)
        return;
    const GlyphRows& rows = glyph == TButtonGlyph::Tick ? TickRows : CrossRows;
    if (enabled) {
        DrawPixels(dc, x, y, PixelsOf(rows, std::nullopt));
        return;
    }
    DrawPixels(dc, x + 1, y + 1, PixelsOf(rows, win::GetSysColor(win::COLOR_BTNHIGHLIGHT)));
    DrawPixels(dc, x, y, PixelsOf(rows, win::GetSysColor(win::COLOR_BTNSHADOW)));
}

} // namespace velmora
