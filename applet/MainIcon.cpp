// The picture is a table of letters, one a pixel, each naming one of the 16 VGA colours;
// '.' lets the screen show through. The balloon's shadow is dithered, as the applet's
// balloon hints draw theirs.
#include "applet/MainIcon.h"

#include "platform/user/WinUser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace velmora {
namespace {

constexpr char Transparent = '.';

struct PaletteLetter {
    char letter;
    std::uint32_t pixel; // 0x00RRGGBB
};

// Pixel art drawn a row to a line; clang-format would pack the rows together.
// clang-format off
constexpr std::array<PaletteLetter, 16> Palette{{
    {'K', 0x000000}, {'M', 0x800000}, {'D', 0x008000}, {'O', 0x808000},
    {'N', 0x000080}, {'P', 0x800080}, {'T', 0x008080}, {'S', 0xC0C0C0},
    {'G', 0x808080}, {'R', 0xFF0000}, {'L', 0x00FF00}, {'Y', 0xFFFF00},
    {'B', 0x0000FF}, {'F', 0xFF00FF}, {'C', 0x00FFFF}, {'W', 0xFFFFFF},
}};

constexpr std::array<std::string_view, MainIconSide> Picture{
    "............KKKKKKKKKKKKKKK.....",
    "..........KKYYYYYYYYYYYYYYYKK...",
    "..........KYYYYYYYYYYYYYYYYYK...",
    ".........KYYYYYYYYYYYYYYYYYYYK..",
    ".........KYYYKKKKKKKKKKKKKYYYKG.",
    ".........KYYYYYYYYYYYYYYYYYYYK.G",
    ".........KYYYYYYYYYYYYYYYYYYYKG.",
    ".........KYYYKKKKKKKKKYYYYYYYK.G",
    ".........KYYYYYYYYYYYYYYYYYYYKG.",
    "KKKKKKKKKKKYYYYYYYYYYYYYYYYYKG.G",
    "KNNNNNNNNNKKYYYYYYYYYYYYYYYKK.G.",
    "KNSSSSNNNNNNKYYYYKKKKKKKKKKG.G..",
    "KNWWWWNNNNNNKYYYKNNNNNNNNKG.G.G.",
    "KNSSSSNNNNNKYYKNNNNNNNNNNK.G....",
    "KNNNNNNNNNNKYKNNNNNNNNNNNK......",
    "KSSSSSSSSSKKSSSSSSSSSSSSSK......",
    "KSSSSSSSSSSSSSSSSSSSSSSSSK......",
    "KSSGGGGGGGGGGGGGGGGGGGGSSK......",
    "KSSGKKKKKKKKKKKKKKKKKKKSSK......",
    "KSSGKWWWWWWWWWWWWWWWWWWSSK......",
    "KSSGKWWWWWWWWWWWWWWWWWWSSK......",
    "KSSGKWWWWWWWWWWWWWWWWWWSSK......",
    "KSSSSSSSSSSSSSSSSSSSSSSSSK......",
    "KSSSSSSSSSSSSSSSSSSSSSSSSK......",
    "KSSGGGGGGGSSWWWWWWWWWWWKSK......",
    "KSSGWWWWWWSSWSSSSSSSSSGKSK......",
    "KSSGWWWWKWSSWSSKKKKKSSGKSK......",
    "KSSGWKWKWWSSWSSSSSSSSSGKSK......",
    "KSSGWWKWWWSSWGGGGGGGGGGKSK......",
    "KSSGWWWWWWSSKKKKKKKKKKKKSK......",
    "KSSSSSSSSSSSSSSSSSSSSSSSSK......",
    "KKKKKKKKKKKKKKKKKKKKKKKKKK......",
};
// clang-format on

constexpr bool IsPaletteLetter(char letter)
{
    return std::any_of(Palette.begin(), Palette.end(),
                       [letter](const PaletteLetter& entry) { return entry.letter == letter; });
}

constexpr bool PictureIsWellFormed()
{
    return std::all_of(Picture.begin(), Picture.end(), [](std::string_view row) {
        return row.size() == MainIconSide && std::all_of(row.begin(), row.end(), [](char letter) {
                   return letter == Transparent || IsPaletteLetter(letter);
               });
    });
}

static_assert(PictureIsWellFormed(), "every row of the icon is 32 letters of the palette or '.'");

std::uint32_t PixelOf(char letter)
{
    auto found = std::find_if(Palette.begin(), Palette.end(),
                              [letter](const PaletteLetter& entry) { return entry.letter == letter; });
    return found == Palette.end() ? 0 : found->pixel;
}

// The AND mask has one bit a pixel, rows padded to 16 bits; a set bit shows the screen.
constexpr int MaskRowBytes = (MainIconSide + 15) / 16 * 2;

} // namespace

win::HICON CreateMainIcon()
{
    std::array<std::uint8_t, MaskRowBytes * MainIconSide> mask{};
    std::array<std::uint32_t, MainIconSide * MainIconSide> colours{};
    for (int y = 0; y < MainIconSide; ++y)
        for (int x = 0; x < MainIconSide; ++x) {
            char letter = Picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (letter == Transparent)
                mask[static_cast<std::size_t>(y * MaskRowBytes + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            else
                colours[static_cast<std::size_t>(y * MainIconSide + x)] = PixelOf(letter);
        }
    return win::CreateIcon(win::HINSTANCE{}, MainIconSide, MainIconSide, 1, 32, mask.data(), colours.data());
}

} // namespace velmora
