// The message-box icons as pixel tables, one character a pixel: '.' lets the background
// show, the other letters name the colours of the table below.
#include "toolkit/dialogs/BoxIcons.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/WinUser.h"
#include "toolkit/dialogs/MessageBoxFlags.h"

#include <array>
#include <string_view>

namespace velmora {
namespace {

using Picture = std::array<std::string_view, BoxIconSize>;

// One colour of the palette. The pixel tables refer to it by letter through InkOf, so a new letter
// in a picture needs an entry in Inks before it shows.
struct Ink {
    char letter;
    win::COLORREF color;
};

// Pixel art drawn a row to a line; clang-format would pack the rows together.
// clang-format off
constexpr std::array Inks{
    Ink{'K', win::RGB(0, 0, 0)},     Ink{'W', win::RGB(255, 255, 255)}, Ink{'R', win::RGB(255, 0, 0)},
    Ink{'Y', win::RGB(255, 255, 0)}, Ink{'B', win::RGB(0, 0, 255)},     Ink{'N', win::RGB(0, 0, 128)},
};

// A red octagon with a black edge, an inner white ring and the word in white letters on rows 12 to
// 18, counted from 0. In this and the other pictures a row must be exactly 32 characters long,
// because DrawBoxIcon reads columns 0 to 31 of each without checking the length.
constexpr Picture StopPicture{{
    ".........KKKKKKKKKKKKKK.........",
    "........KRRRRRRRRRRRRRRK........",
    ".......KRRWWWWWWWWWWWWRRK.......",
    "......KRRWWRRRRRRRRRRWWRRK......",
    ".....KRRWWRRRRRRRRRRRRWWRRK.....",
    "....KRRWWRRRRRRRRRRRRRRWWRRK....",
    "...KRRWWRRRRRRRRRRRRRRRRWWRRK...",
    "..KRRWWRRRRRRRRRRRRRRRRRRWWRRK..",
    ".KRRWWRRRRRRRRRRRRRRRRRRRRWWRRK.",
    "KRRWWRRRRRRRRRRRRRRRRRRRRRRWWRRK",
    "KRWWRRRRRRRRRRRRRRRRRRRRRRRRWWRK",
    "KRWRRRRRRRRRRRRRRRRRRRRRRRRRRWRK",
    "KRWRRRWWWRRWWWWWRRWWWRRWWWWRRWRK",
    "KRWRRWRRRWRRRWRRRWRRRWRWRRRWRWRK",
    "KRWRRWRRRRRRRWRRRWRRRWRWRRRWRWRK",
    "KRWRRRWWWRRRRWRRRWRRRWRWWWWRRWRK",
    "KRWRRRRRRWRRRWRRRWRRRWRWRRRRRWRK",
    "KRWRRWRRRWRRRWRRRWRRRWRWRRRRRWRK",
    "KRWRRRWWWRRRRWRRRRWWWRRWRRRRRWRK",
    "KRWRRRRRRRRRRRRRRRRRRRRRRRRRRWRK",
    "KRWRRRRRRRRRRRRRRRRRRRRRRRRRRWRK",
    "KRWWRRRRRRRRRRRRRRRRRRRRRRRRWWRK",
    "KRRWWRRRRRRRRRRRRRRRRRRRRRRWWRRK",
    ".KRRWWRRRRRRRRRRRRRRRRRRRRWWRRK.",
    "..KRRWWRRRRRRRRRRRRRRRRRRWWRRK..",
    "...KRRWWRRRRRRRRRRRRRRRRWWRRK...",
    "....KRRWWRRRRRRRRRRRRRRWWRRK....",
    ".....KRRWWRRRRRRRRRRRRWWRRK.....",
    "......KRRWWRRRRRRRRRRWWRRK......",
    ".......KRRWWWWWWWWWWWWRRK.......",
    "........KRRRRRRRRRRRRRRK........",
    ".........KKKKKKKKKKKKKK.........",
}};

// A white disc with a black edge. The hook of the mark fills rows 7 to 18 and its dot rows 21 to
// 24, in the dark blue 'N'. The white is painted too, so only the corners outside the edge let the
// background through.
constexpr Picture QuestionPicture{{
    "..............KKKK..............",
    "..........KKKKWWWWKKKK..........",
    "........KKWWWWWWWWWWWWKK........",
    ".......KWWWWWWWWWWWWWWWWK.......",
    ".....KKWWWWWWWWWWWWWWWWWWKK.....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "...KWWWWWWWWWNNNNNNWWWWWWWWWK...",
    "..KWWWWWWWWWNNNNNNNNWWWWWWWWWK..",
    "..KWWWWWWWWNNNNWWNNNNWWWWWWWWK..",
    ".KWWWWWWWWNNNNWWWWNNNNWWWWWWWWK.",
    ".KWWWWWWWWNNNNWWWWNNNNWWWWWWWWK.",
    ".KWWWWWWWWWWWWWWWWNNNNWWWWWWWWK.",
    ".KWWWWWWWWWWWWWWWNNNNWWWWWWWWWK.",
    "KWWWWWWWWWWWWWWWNNNNWWWWWWWWWWWK",
    "KWWWWWWWWWWWWWWNNNNWWWWWWWWWWWWK",
    "KWWWWWWWWWWWWWWNNNWWWWWWWWWWWWWK",
    "KWWWWWWWWWWWWWWNNNWWWWWWWWWWWWWK",
    ".KWWWWWWWWWWWWWNNNWWWWWWWWWWWWK.",
    ".KWWWWWWWWWWWWWWWWWWWWWWWWWWWWK.",
    ".KWWWWWWWWWWWWWWWWWWWWWWWWWWWWK.",
    ".KWWWWWWWWWWWWWNNNWWWWWWWWWWWWK.",
    "..KWWWWWWWWWWWNNNNNWWWWWWWWWWK..",
    "..KWWWWWWWWWWWNNNNNWWWWWWWWWWK..",
    "...KWWWWWWWWWWWNNNWWWWWWWWWWK...",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    ".....KKWWWWWWWWWWWWWWWWWWKK.....",
    ".......KWWWWWWWWWWWWWWWWK.......",
    "........KKWWWWWWWWWWWWKK........",
    "..........KKKKWWWWKKKK..........",
    "..............KKKK..............",
}};

// The same disc in yellow. The mark shares the letter 'K' with the edge, so changing that ink
// recolours both. It narrows from five pixels to one by row 17, and its dot fills rows 20 to 23.
constexpr Picture ExclamationPicture{{
    "..............KKKK..............",
    "..........KKKKYYYYKKKK..........",
    "........KKYYYYYYYYYYYYKK........",
    ".......KYYYYYYYYYYYYYYYYK.......",
    ".....KKYYYYYYYYYYYYYYYYYYKK.....",
    "....KYYYYYYYYYYYYYYYYYYYYYYK....",
    "....KYYYYYYYYYYYYYYYYYYYYYYK....",
    "...KYYYYYYYYYYYKKKYYYYYYYYYYK...",
    "..KYYYYYYYYYYYKKKKKYYYYYYYYYYK..",
    "..KYYYYYYYYYYYKKKKKYYYYYYYYYYK..",
    ".KYYYYYYYYYYYYKKKKKYYYYYYYYYYYK.",
    ".KYYYYYYYYYYYYKKKKKYYYYYYYYYYYK.",
    ".KYYYYYYYYYYYYYKKKYYYYYYYYYYYYK.",
    ".KYYYYYYYYYYYYYKKKYYYYYYYYYYYYK.",
    "KYYYYYYYYYYYYYYKKKYYYYYYYYYYYYYK",
    "KYYYYYYYYYYYYYYKKKYYYYYYYYYYYYYK",
    "KYYYYYYYYYYYYYYYKYYYYYYYYYYYYYYK",
    "KYYYYYYYYYYYYYYYKYYYYYYYYYYYYYYK",
    ".KYYYYYYYYYYYYYYYYYYYYYYYYYYYYK.",
    ".KYYYYYYYYYYYYYYYYYYYYYYYYYYYYK.",
    ".KYYYYYYYYYYYYYKKKYYYYYYYYYYYYK.",
    ".KYYYYYYYYYYYYKKKKKYYYYYYYYYYYK.",
    "..KYYYYYYYYYYYKKKKKYYYYYYYYYYK..",
    "..KYYYYYYYYYYYYKKKYYYYYYYYYYYK..",
    "...KYYYYYYYYYYYYYYYYYYYYYYYYK...",
    "....KYYYYYYYYYYYYYYYYYYYYYYK....",
    "....KYYYYYYYYYYYYYYYYYYYYYYK....",
    ".....KKYYYYYYYYYYYYYYYYYYKK.....",
    ".......KYYYYYYYYYYYYYYYYK.......",
    "........KKYYYYYYYYYYYYKK........",
    "..........KKKKYYYYKKKK..........",
    "..............KKKK..............",
}};

// The white disc again, with the mark in the brighter 'B': the dot on rows 7 to 10, then the stem
// from row 13 down to a wide foot on rows 23 and 24.
constexpr Picture InformationPicture{{
    "..............KKKK..............",
    "..........KKKKWWWWKKKK..........",
    "........KKWWWWWWWWWWWWKK........",
    ".......KWWWWWWWWWWWWWWWWK.......",
    ".....KKWWWWWWWWWWWWWWWWWWKK.....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "...KWWWWWWWWWWWBBBWWWWWWWWWWK...",
    "..KWWWWWWWWWWWBBBBBWWWWWWWWWWK..",
    "..KWWWWWWWWWWWBBBBBWWWWWWWWWWK..",
    ".KWWWWWWWWWWWWWBBBWWWWWWWWWWWWK.",
    ".KWWWWWWWWWWWWWWWWWWWWWWWWWWWWK.",
    ".KWWWWWWWWWWWWWWWWWWWWWWWWWWWWK.",
    ".KWWWWWWWWWWBBBBBBBWWWWWWWWWWWK.",
    "KWWWWWWWWWWWWWBBBBBWWWWWWWWWWWWK",
    "KWWWWWWWWWWWWWBBBBBWWWWWWWWWWWWK",
    "KWWWWWWWWWWWWWBBBBBWWWWWWWWWWWWK",
    "KWWWWWWWWWWWWWBBBBBWWWWWWWWWWWWK",
    ".KWWWWWWWWWWWWBBBBBWWWWWWWWWWWK.",
    ".KWWWWWWWWWWWWBBBBBWWWWWWWWWWWK.",
    ".KWWWWWWWWWWWWBBBBBWWWWWWWWWWWK.",
    ".KWWWWWWWWWWWWBBBBBWWWWWWWWWWWK.",
    "..KWWWWWWWWWWWBBBBBWWWWWWWWWWK..",
    "..KWWWWWWWWWBBBBBBBBBWWWWWWWWK..",
    "...KWWWWWWWWBBBBBBBBBWWWWWWWK...",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    ".....KKWWWWWWWWWWWWWWWWWWKK.....",
    ".......KWWWWWWWWWWWWWWWWK.......",
    "........KKWWWWWWWWWWWWKK........",
    "..........KKKKWWWWKKKK..........",
    "..............KKKK..............",
}};
// clang-format on

struct IconEntry {
    TBoxIcon icon;
    // Serves two ways: it is matched against the icon bits of a box type, and it is handed out as
    // the sound value.
    win::UINT type;
    // Points at one of the constant tables above, which last as long as the program, so nothing
    // has to free it.
    const Picture* picture;
};

// Links icon, flag and picture for lookups in both directions. biNone has no row on purpose of the
// lookups: a search for it finds nothing, and that is how the functions below recognise a box
// without an icon.
constexpr std::array Icons{
    IconEntry{TBoxIcon::biStop, win::MB_ICONSTOP, &StopPicture},
    IconEntry{TBoxIcon::biQuestion, win::MB_ICONQUESTION, &QuestionPicture},
    IconEntry{TBoxIcon::biExclamation, win::MB_ICONEXCLAMATION, &ExclamationPicture},
    IconEntry{TBoxIcon::biInformation, win::MB_ICONINFORMATION, &InformationPicture},
};

// Searches the table by icon and answers null for biNone, so callers must test the result before
// using it.
const IconEntry* EntryOf(TBoxIcon icon)
{
    for (const IconEntry& entry : Icons)
        if (entry.icon == icon)
            return &entry;
    return nullptr;
}

// Null means that the letter has no colour. DrawBoxIcon takes this as a transparent pixel, which
// is how '.' works without an entry of its own.
const Ink* InkOf(char letter)
{
    for (const Ink& ink : Inks)
        if (ink.letter == letter)
            return &ink;
    return nullptr;
}

} // namespace

TBoxIcon BoxIconOfType(win::UINT type)
{
    // The masked bits are compared as one number, since the icon values are not separate flags:
    // the exclamation value 0x30 contains the bits of both stop (0x10) and question (0x20). For
    // type 0x0143 the mask leaves 0x40, the information icon; a value such as 0x50 matches no row
    // and gives biNone.
    for (const IconEntry& entry : Icons)
        if ((type & win::MB_ICONMASK) == entry.type)
            return entry.icon;
    return TBoxIcon::biNone;
}

win::UINT BeepOfIcon(TBoxIcon icon)
{
    const IconEntry* entry = EntryOf(icon);
    // A box without an icon falls back to MB_OK, which MessageBeep plays as the default sound.
    return entry ? entry->type : win::MB_OK;
}

void DrawBoxIcon(win::HDC dc, int x, int y, TBoxIcon icon)
{
    const IconEntry* entry = EntryOf(icon);
    // biNone has no picture, so the function leaves before touching the device context.
    if (!entry)
        return;
    for (int row = 0; row < BoxIconSize; ++row) {
        std::string_view line = (*entry->picture)[static_cast<std::size_t>(row)];
        // Each letter is looked up and set as a single pixel, offset from the corner. With the
        // stop sign at (10, 20), row 0 skips columns 0 to 8 and puts its first black pixel at (19,
        // 20).
        for (int column = 0; column < BoxIconSize; ++column)
            if (const Ink* ink = InkOf(line[static_cast<std::size_t>(column)]))
                win::SetPixel(dc, x + column, y + row, ink->color);
    }
}

} // namespace velmora
