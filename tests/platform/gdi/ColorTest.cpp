// Colour references, the shared colour value type, the system colours of the Windows 3.1
// default scheme and the default palette.
#include "platform/gdi/Color.h"

#include <gtest/gtest.h>

#include <climits>

namespace win {
namespace {

// Checks how colours are packed into a COLORREF, how a signed colour value resolves to RGB, and
// what the system colour table and the default palette hold. A colour value of zero or more is a
// colour itself; a negative one points into the system table. That table is state shared by the
// tests in the process, so the test that changes it puts the old entry back, and the scheme cases
// rely on that.
TEST(ColorTest, RgbPacksRedGreenBlueFromTheLowByte)
{
    // Red is the low byte: 255 + 255 * 0x100 + 128 * 0x10000 is 0x0080FFFF.
    EXPECT_EQ(RGB(255, 255, 128), 0x0080FFFFu);
    EXPECT_EQ(RGB(1, 2, 3), 0x00030201u);
    EXPECT_EQ(GetRValue(0x00332211), 0x11);
    EXPECT_EQ(GetGValue(0x00332211), 0x22);
    EXPECT_EQ(GetBValue(0x00332211), 0x33);
}

struct ColorValueCase {
    ColorValue value;
    COLORREF resolved;
};

class ResolveColorTest : public ::testing::TestWithParam<ColorValueCase> {};

TEST_P(ResolveColorTest, GivesTheRgbColour)
{
    EXPECT_EQ(ResolveColor(GetParam().value), GetParam().resolved);
}

// A negative value v stands for index -v - 1, so -7 is entry 6 and -1 is entry 0. The top byte of
// a positive value is dropped, as 0x7F00FF00 shows. INT_MIN cannot be negated in an int, so it
// checks that the index is worked out without overflow and lands past the table.
INSTANTIATE_TEST_SUITE_P(Values, ResolveColorTest,
                         ::testing::Values(ColorValueCase{0x0080FFFF, RGB(255, 255, 128)},
                                           ColorValueCase{0, RGB(0, 0, 0)}, ColorValueCase{0x7F00FF00, RGB(0, 255, 0)},
                                           ColorValueCase{-7, RGB(0, 0, 0)},        // COLOR_WINDOWFRAME
                                           ColorValueCase{-16, RGB(192, 192, 192)}, // COLOR_BTNFACE
                                           ColorValueCase{-1, RGB(192, 192, 192)},  // COLOR_SCROLLBAR
                                           ColorValueCase{-21, RGB(255, 255, 255)}, // COLOR_BTNHIGHLIGHT
                                           ColorValueCase{-22, RGB(0, 0, 0)},       // past the table
                                           ColorValueCase{INT_MIN, RGB(0, 0, 0)}));

TEST(ColorTest, SystemColorValueNamesTheIndex)
{
    EXPECT_EQ(SystemColorValue(COLOR_WINDOWFRAME), -7);
    EXPECT_TRUE(IsSystemColorValue(-7));
    // Zero is plain black; system index 0 is written as -1, which keeps the two apart.
    EXPECT_FALSE(IsSystemColorValue(0));
}

struct SchemeCase {
    int index;
    COLORREF color;
};

class DefaultSchemeTest : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(DefaultSchemeTest, IsTheWindows31DefaultScheme)
{
    EXPECT_EQ(GetSysColor(GetParam().index), GetParam().color);
}

// The last three cases lie outside entries 0 to 20 and must answer black.
INSTANTIATE_TEST_SUITE_P(
    Colors, DefaultSchemeTest,
    ::testing::Values(
        SchemeCase{COLOR_SCROLLBAR, RGB(192, 192, 192)}, SchemeCase{COLOR_BACKGROUND, RGB(192, 192, 192)},
        SchemeCase{COLOR_ACTIVECAPTION, RGB(0, 0, 128)}, SchemeCase{COLOR_INACTIVECAPTION, RGB(255, 255, 255)},
        SchemeCase{COLOR_MENU, RGB(255, 255, 255)}, SchemeCase{COLOR_WINDOW, RGB(255, 255, 255)},
        SchemeCase{COLOR_WINDOWFRAME, RGB(0, 0, 0)}, SchemeCase{COLOR_MENUTEXT, RGB(0, 0, 0)},
        SchemeCase{COLOR_WINDOWTEXT, RGB(0, 0, 0)}, SchemeCase{COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
        SchemeCase{COLOR_ACTIVEBORDER, RGB(192, 192, 192)}, SchemeCase{COLOR_INACTIVEBORDER, RGB(192, 192, 192)},
        SchemeCase{COLOR_APPWORKSPACE, RGB(255, 255, 255)}, SchemeCase{COLOR_HIGHLIGHT, RGB(0, 0, 128)},
        SchemeCase{COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)}, SchemeCase{COLOR_BTNFACE, RGB(192, 192, 192)},
        SchemeCase{COLOR_BTNSHADOW, RGB(128, 128, 128)}, SchemeCase{COLOR_GRAYTEXT, RGB(128, 128, 128)},
        SchemeCase{COLOR_BTNTEXT, RGB(0, 0, 0)}, SchemeCase{COLOR_INACTIVECAPTIONTEXT, RGB(0, 0, 0)},
        SchemeCase{COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, SchemeCase{-1, RGB(0, 0, 0)}, SchemeCase{21, RGB(0, 0, 0)},
        SchemeCase{INT_MAX, RGB(0, 0, 0)}));

TEST(ColorTest, SetSysColorsChangesOnlyTheNamedEntries)
{
    // 99 and -3 name no entry; their colours must be skipped without disturbing the valid one
    // before them.
    const int indices[] = {COLOR_WINDOW, 99, -3};
    const COLORREF colors[] = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
    // Kept for the restoring call below, because the table outlives this test.
    const COLORREF before = GetSysColor(COLOR_WINDOW);
    SetSysColors(3, indices, colors);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(1, 2, 3));
    // Resolving reads the current table, so a changed system colour shows up at once.
    EXPECT_EQ(ResolveColor(SystemColorValue(COLOR_WINDOW)), RGB(1, 2, 3));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    // The count of 1 makes the call use just the first index, COLOR_WINDOW.
    SetSysColors(1, indices, &before);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), before);
    // Passing no indices must simply return; there is no result to compare.
    SetSysColors(1, nullptr, colors);
}

// The 16-colour grid shows entries 0-7 and 12-19; 8-11 are the four extra colours.
TEST(ColorTest, DefaultPaletteHasTheVgaColoursAroundFourExtras)
{
    const COLORREF expected[DefaultPaletteSize] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
        RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
        RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
        RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
    // An ASSERT, because the loop below indexes the palette and would read past a shorter one.
    ASSERT_EQ(DefaultPalette().size(), 20u);
    for (int i = 0; i < DefaultPaletteSize; ++i)
        EXPECT_EQ(PaletteColor(DefaultPalette()[static_cast<std::size_t>(i)]), expected[i]) << "entry " << i;
}

} // namespace
} // namespace win
