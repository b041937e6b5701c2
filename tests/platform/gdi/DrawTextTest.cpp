// DrawText: breaking lines between words to a width, measuring with DT_CALCRECT as the
// balloon's sizing relies on, "&" prefixes, alignment, and clipping to the rectangle.
// Expected lines are drawn with TextOut on a second canvas and compared pixel for pixel.
#include "platform/gdi/FontLibrary.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "tests/platform/gdi/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using namespace win;

// Draws text with DrawText or ExtTextOut on one canvas and checks the pixels, mostly against a
// second canvas where TextOut puts the expected lines. Expected widths and positions come from
// Extent on the same font, so the cases do not depend on particular glyph widths; the line height
// is the one font measure fixed as a number. The line breaking tests first measure with these
// flags, then draw with the same flags less DT_CALCRECT, so that measuring and drawing are held to
// the same breaks.
constexpr UINT Measure = DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX;

// MS Sans Serif 8 pt, the hint window's font.
class SansSerifCanvas : public TextCanvas {
public:
    // Each canvas makes a font of its own, since TextCanvas deletes the font it is given.
    SansSerifCanvas(int width = 240, int height = 90)
        : TextCanvas(width, height, MakeFont("MS Sans Serif", HeightFromPoints(8)))
    {}
};

// The pitch from one line to the next and the height of a single line, in pixels; DrawText's
// returned height must be a multiple of it.
constexpr int LineHeight = 13;

// A case gives its width relative to a text, so "aaa bbb" with -1 means one pixel too narrow for
// those two words in whatever width the font gives them.
struct BreakCase {
    const char* name;
    std::string text;
    // The width as a text whose extent it is, plus an adjustment in pixels.
    std::string widthOf;
    int widthAdjust;
    std::vector<std::string> lines;
};

class WordBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(WordBreakTest, BreaksIntoTheseLines)
{
    const BreakCase& test = GetParam();
    SansSerifCanvas measure;
    // An empty widthOf has extent 0, so the case with -43 really passes a negative width.
    const int width = measure.Extent(test.widthOf) + test.widthAdjust;

    RECT calc{0, 0, width, 0};
    const int height = DrawText(measure.Dc(), test.text.c_str(), -1, &calc, Measure);
    // Three lines must measure 39 pixels, and an empty line between two others counts like any
    // other.
    EXPECT_EQ(height, LineHeight * static_cast<int>(test.lines.size()));
    EXPECT_EQ(calc.bottom, height);
    // A single line pulls the right edge in to its own extent. With several lines the edge stays
    // at the given width, even if one word is wider than that.
    const int expectedRight = test.lines.size() == 1 ? measure.Extent(test.lines[0]) : width;
    EXPECT_EQ(calc.right, expectedRight);
    EXPECT_EQ(calc.left, 0);
    EXPECT_EQ(calc.top, 0);

    SansSerifCanvas drawn;
    SansSerifCanvas expected;
    // Set off from the canvas corner so that a mistake in using left or top shows. The height of
    // 82 pixels has room for six lines, and the longest case has four.
    RECT box{5, 3, 5 + width, 85};
    DrawText(drawn.Dc(), test.text.c_str(), -1, &box, DT_WORDBREAK | DT_NOPREFIX);
    // DrawText clips to its box and TextOut does not, so the expected canvas needs the same clip
    // for a word that runs past the edge.
    IntersectClipRect(expected.Dc(), box.left, box.top, box.right, box.bottom);
    for (std::size_t i = 0; i < test.lines.size(); ++i)
        TextOut(expected.Dc(), 5, 3 + LineHeight * static_cast<int>(i), test.lines[i].c_str(), -1);
    EXPECT_EQ(drawn.Picture(Legend), expected.Picture(Legend));
}

// With the width of "aaa bbb" the third word moves down; one pixel less and "bbb" moves too, and
// "bbb ccc" does not fit either, which gives three lines. A CR LF pair ends one line, while CR or
// LF alone does so as well, so "one\r\ntwo\nthree\rfour" is four lines and not five.
INSTANTIATE_TEST_SUITE_P(
    Texts, WordBreakTest,
    ::testing::Values(
        BreakCase{"FitsOnOneLine",
                  "Set the Color for Help Jump Text",
                  "Set the Color for Help Jump Text and more",
                  0,
                  {"Set the Color for Help Jump Text"}},
        BreakCase{"ExactFitStaysOnOneLine", "aaa bbb ccc", "aaa bbb ccc", 0, {"aaa bbb ccc"}},
        BreakCase{"BreaksWhereTheNextWordWouldPassTheEdge", "aaa bbb ccc", "aaa bbb", 0, {"aaa bbb", "ccc"}},
        BreakCase{"OnePixelLessMovesTheWord", "aaa bbb ccc", "aaa bbb", -1, {"aaa", "bbb", "ccc"}},
        BreakCase{"BlanksAtABreakBelongToNoLine", "aaa     bbb", "aaa", 2, {"aaa", "bbb"}},
        BreakCase{"AWordWiderThanTheLineStandsAlone", "Extentions. This", "Ext", 0, {"Extentions.", "This"}},
        BreakCase{"NegativeWidthPutsEachWordOnALine", "aa bb cc", "", -43, {"aa", "bb", "cc"}},
        BreakCase{"LineEndsStartNewLines",
                  "one\r\ntwo\nthree\rfour",
                  "one two three four",
                  0,
                  {"one", "two", "three", "four"}},
        BreakCase{"AnEmptyLineCounts", "one\n\nthree", "one two three", 0, {"one", "", "three"}},
        BreakCase{"AmpersandIsAnOrdinaryCharacter", "Tom & Jerry &&", "Tom & Jerry &&", 0, {"Tom & Jerry &&"}}),
    [](const ::testing::TestParamInfo<BreakCase>& param) { return std::string(param.param.name); });

// Greedy filling of whole words, worked out from word extents: each line takes the
// next word while the line still fits the width.
std::vector<std::string> GreedyLines(const SansSerifCanvas& canvas, const std::string& text, int width)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last word has no blank after it; find then gives npos, which min turns into the end
        // of the text.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        // Neighbouring blanks give an empty stretch, which is not a word. The lines are joined
        // again with single blanks, so a hint with a double blank suits this helper if that blank
        // falls at a line break.
        if (end > start)
            words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> lines;
    for (const std::string& word : words) {
        // The whole candidate line is measured, not the sum of its words. The first word starts a
        // line without a check, and a word too wide for the width gets a line to itself.
        if (!lines.empty() && canvas.Extent(lines.back() + " " + word) <= width)
            lines.back() += " " + word;
        else
            lines.push_back(word);
    }
    return lines;
}

class HintTextTest : public ::testing::TestWithParam<const char*> {};

// The balloon measures its hint in a width of 117 pixels (a quarter of a 640-pixel
// screen less its margins) and draws it into the same width.
TEST_P(HintTextTest, FillsEachLineWithTheWordsThatFit)
{
    const std::string text = GetParam();
    constexpr int Width = 117;
    SansSerifCanvas drawn(240, 200);
    SansSerifCanvas expected(240, 200);
    const std::vector<std::string> lines = GreedyLines(expected, text, Width);
    RECT calc{0, 0, Width, 0};
    EXPECT_EQ(DrawText(drawn.Dc(), text.c_str(), -1, &calc, Measure), LineHeight * static_cast<int>(lines.size()));
    // The same rule as in the word break test: one line shrinks the rectangle, several keep the
    // width.
    EXPECT_EQ(calc.right, lines.size() == 1 ? expected.Extent(lines[0]) : Width);
    RECT box{0, 0, Width, 200};
    DrawText(drawn.Dc(), text.c_str(), -1, &box, DT_WORDBREAK | DT_NOPREFIX);
    for (std::size_t i = 0; i < lines.size(); ++i)
        TextOut(expected.Dc(), 0, LineHeight * static_cast<int>(i), lines[i].c_str(), -1);
    EXPECT_EQ(drawn.Picture(Legend), expected.Picture(Legend));
}

// The first hint ends in a blank, which must not add a line or change the picture.
INSTANTIATE_TEST_SUITE_P(
    Hints, HintTextTest,
    ::testing::Values("List Programs to Load at Windows Startup. ",
                      "List Program Extentions. This is a list of Valid program extensions. For example .EXE, .COM, "
                      "and .PIF. These represent file types that Windows may Execute.",
                      "This is the name of the Program that Windows will first Start upon starting Windows. The "
                      "program specified here then becomes the Windows \"SHELL\". When you Exit the Shell "
                      "Application, You Exit Windows.",
                      "Set the Color for Help  INF Jump Text", "Click a Cell to Change Colors"));

TEST(DrawTextTest, AnEmptyTextHasNoLines)
{
    SansSerifCanvas canvas;
    // The corner is not at zero, so the result shows that an empty text shrinks the rectangle to
    // its own left and top edges.
    RECT rect{4, 6, 100, 6};
    EXPECT_EQ(DrawText(canvas.Dc(), "", -1, &rect, Measure), 0);
    EXPECT_EQ(rect, (RECT{4, 6, 4, 6}));
}

TEST(DrawTextTest, MeasuringDrawsNothingAndAnswersFromTheRectanglesCorner)
{
    SansSerifCanvas canvas;
    const std::string before = canvas.Picture(Legend);
    RECT rect{10, 20, 500, 20};
    EXPECT_EQ(DrawText(canvas.Dc(), "A hint", -1, &rect, Measure), LineHeight);
    // The right edge comes in from 500 to the end of the text, and the bottom moves down by one
    // line from 20 to 33.
    EXPECT_EQ(rect, (RECT{10, 20, 10 + canvas.Extent("A hint"), 20 + LineHeight}));
    EXPECT_EQ(canvas.Picture(Legend), before);
    // Without a rectangle there is nothing to measure into, and the answer is 0.
    EXPECT_EQ(DrawText(canvas.Dc(), "A hint", -1, nullptr, Measure), 0);
}

// The underlined position counts in the shown text, after the prefixes are gone: "Co&lor" shows
// "Color" with index 2, the "l".
struct PrefixCase {
    const char* name;
    std::string text;
    UINT format;
    std::string shown;
    // The character of `shown` that is underlined, or npos.
    std::size_t underlined;
};

class PrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(PrefixTest, ShowsTheTextAndUnderlinesThePrefixedCharacter)
{
    const PrefixCase& test = GetParam();
    SansSerifCanvas drawn;
    SansSerifCanvas plain;
    RECT box{4, 4, 236, 40};
    DrawText(drawn.Dc(), test.text.c_str(), -1, &box, test.format);
    // TextOut gives "&" no special meaning, so the plain canvas shows exactly the expected
    // characters without an underline.
    TextOut(plain.Dc(), 4, 4, test.shown.c_str(), -1);
    // The difference is exactly the underline: one run on one row below the baseline,
    // under the prefixed character.
    std::vector<std::pair<int, int>> extra;
    // Going row by row from the left puts the differing pixels in drawing order, which the
    // comparison by index at the end relies on.
    for (int y = 0; y < drawn.Pixels().Height(); ++y)
        for (int x = 0; x < drawn.Pixels().Width(); ++x) {
            const Pixel have = drawn.Pixels().At(x, y);
            const Pixel plainPixel = plain.Pixels().At(x, y);
            if (have != plainPixel) {
                // The underline may add black pixels but not take any away or use another colour.
                ASSERT_EQ(have, PixelFromColor(Black)) << "at " << x << ", " << y;
                extra.emplace_back(x, y);
            }
        }
    if (test.underlined == std::string::npos) {
        EXPECT_TRUE(extra.empty());
        return;
    }
    TEXTMETRIC metrics;
    GetTextMetrics(drawn.Dc(), &metrics);
    // For "Color" with index 2 the underline starts at 4 plus the extent of "Co" and is as wide as
    // the "l".
    const int left = 4 + drawn.Extent(test.shown.substr(0, test.underlined));
    const int width = drawn.Extent(test.shown.substr(test.underlined, 1));
    ASSERT_FALSE(extra.empty());
    const int row = extra.front().second;
    // The text cell starts at y = 4, so the row must lie in the descent, between the baseline and
    // the bottom of the cell.
    EXPECT_GE(row, 4 + metrics.tmAscent);
    EXPECT_LT(row, 4 + metrics.tmHeight);
    EXPECT_EQ(static_cast<int>(extra.size()), width);
    // The count and the exact positions together rule out gaps, a second row and stray pixels.
    for (std::size_t i = 0; i < extra.size(); ++i)
        EXPECT_EQ(extra[i], std::make_pair(left + static_cast<int>(i), row));
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, PrefixTest,
    ::testing::Values(PrefixCase{"AmpersandUnderlinesTheNextCharacter", "&Hints", DT_LEFT, "Hints", 0},
                      PrefixCase{"InsideAWord", "Co&lor", DT_LEFT, "Color", 2},
                      PrefixCase{"DoubleAmpersandShowsOne", "Tom && Jerry", DT_LEFT, "Tom & Jerry", std::string::npos},
                      PrefixCase{"TrailingAmpersandIsDropped", "Hints&", DT_LEFT, "Hints", std::string::npos},
                      PrefixCase{"NoPrefixShowsEveryAmpersand", "&Hints &&", DT_NOPREFIX, "&Hints &&",
                                 std::string::npos}),
    [](const ::testing::TestParamInfo<PrefixCase>& param) { return std::string(param.param.name); });

TEST(DrawTextTest, MeasuringLeavesPrefixCharactersOut)
{
    SansSerifCanvas canvas;
    RECT rect{0, 0, 500, 0};
    // DT_NOPREFIX is left out here, so the "&" is taken as a prefix and must not add to the width.
    DrawText(canvas.Dc(), "&Hints", -1, &rect, DT_CALCRECT);
    EXPECT_EQ(rect.right, canvas.Extent("Hints"));
}

// The left edge is a function because the text's width is known only once a canvas with the font
// exists.
struct AlignCase {
    const char* name;
    UINT format;
    // Where the text's cell goes in the box (20, 10)-(220, 50), from the text width w.
    int (*left)(int w);
    int top;
};

class AlignTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignTest, PutsTheLineWhereAsked)
{
    const AlignCase& test = GetParam();
    SansSerifCanvas drawn;
    SansSerifCanvas expected;
    RECT box{20, 10, 220, 50};
    DrawText(drawn.Dc(), "Velmora", -1, &box, test.format);
    TextOut(expected.Dc(), test.left(expected.Extent("Velmora")), test.top, "Velmora", -1);
    EXPECT_EQ(drawn.Picture(Legend), expected.Picture(Legend));
}

// The box is 200 by 40. Vertical centring gives 10 + 27 / 2 = 23 in whole pixels, and the bottom
// case starts at 50 - 13 = 37. Without DT_SINGLELINE, DT_VCENTER has no effect and the text stays
// at the top, 10.
INSTANTIATE_TEST_SUITE_P(
    Formats, AlignTest,
    ::testing::Values(AlignCase{"Left", DT_LEFT, [](int) { return 20; }, 10},
                      AlignCase{"Center", DT_CENTER, [](int w) { return 20 + (200 - w) / 2; }, 10},
                      AlignCase{"Right", DT_RIGHT, [](int w) { return 220 - w; }, 10},
                      AlignCase{"VerticalCenter", DT_SINGLELINE | DT_VCENTER, [](int) { return 20; },
                                10 + (40 - 13) / 2},
                      AlignCase{"Bottom", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, [](int w) { return 220 - w; }, 50 - 13},
                      AlignCase{"VerticalCenterNeedsSingleLine", DT_VCENTER, [](int) { return 20; }, 10}),
    [](const ::testing::TestParamInfo<AlignCase>& param) { return std::string(param.param.name); });

TEST(DrawTextTest, ClipsToTheRectangleAndCutsLinesThatDoNotFit)
{
    SansSerifCanvas canvas;
    // 20 pixels of height hold one full line of 13 and the upper 7 rows of a second.
    RECT box{30, 10, 90, 30};
    const std::string text = "A text that needs far more lines than the rectangle holds, clipped at its bottom.";
    DrawText(canvas.Dc(), text.c_str(), -1, &box, DT_WORDBREAK | DT_NOPREFIX);
    int inside = 0;
    for (int y = 0; y < canvas.Pixels().Height(); ++y)
        for (int x = 0; x < canvas.Pixels().Width(); ++x) {
            const bool ink = canvas.Pixels().At(x, y) == PixelFromColor(Black);
            // PtInRect leaves out the right and bottom edges, so ink at x = 90 or y = 30 already
            // counts as outside.
            if (!PtInRect(&box, POINT{x, y})) {
                ASSERT_FALSE(ink) << "ink outside the rectangle at " << x << ", " << y;
            }
            inside += ink;
        }
    // A blank canvas would also pass the check for stray ink, so some ink inside is required.
    EXPECT_GT(inside, 50);
    // The second line is cut: some of it shows, and DT_NOCLIP would show more.
    SansSerifCanvas unclipped;
    DrawText(unclipped.Dc(), text.c_str(), -1, &box, DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);
    EXPECT_NE(unclipped.Picture(Legend), canvas.Picture(Legend));
}

TEST(DrawTextTest, OpaqueBackgroundFillsEachLinesCells)
{
    SansSerifCanvas canvas;
    SetBkMode(canvas.Dc(), OPAQUE);
    SetBkColor(canvas.Dc(), Red);
    // One pixel narrower than the whole text, which forces the break after "two".
    RECT box{10, 10, 10 + canvas.Extent("two words") - 1, 60};
    EXPECT_EQ(DrawText(canvas.Dc(), "two words", -1, &box, DT_WORDBREAK), 2 * LineHeight);
    const int firstWidth = canvas.Extent("two");
    for (int y = 0; y < canvas.Pixels().Height(); ++y)
        for (int x = 0; x < canvas.Pixels().Width(); ++x) {
            // The filled area is two rectangles, each as wide as its own line. The blank at the
            // break belongs to neither, so it stays white, as does the rest of the box.
            const bool cell = x >= 10 && y >= 10 &&
                              ((y < 10 + LineHeight && x < 10 + firstWidth) ||
                               (y >= 10 + LineHeight && y < 10 + 2 * LineHeight && x < 10 + canvas.Extent("words")));
            const Pixel pixel = canvas.Pixels().At(x, y);
            if (cell) {
                // Inside a cell a pixel may be red background or black ink, so the check is just
                // that no white is left.
                ASSERT_NE(pixel, PixelFromColor(White)) << x << ", " << y;
            } else {
                ASSERT_EQ(pixel, PixelFromColor(White)) << x << ", " << y;
            }
        }
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

TEST(ExtTextOutTest, FillsTheRectangleAndKeepsTheTextInsideIt)
{
    SansSerifCanvas canvas(60, 20);
    SetBkColor(canvas.Dc(), Red);
    // The text starts at (3, 1), above and to the left of this box, and eight wide letters run
    // past its right edge, so clipping has work to do on several sides.
    const RECT box{5, 2, 25, 12};
    // The canvas has a transparent background mode, so the red fill comes from ETO_OPAQUE. It must
    // cover the whole box, not just the text cells.
    ASSERT_TRUE(ExtTextOut(canvas.Dc(), 3, 1, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWWWWWW", -1));
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            const Pixel pixel = canvas.Pixels().At(x, y);
            if (!PtInRect(&box, POINT{x, y})) {
                ASSERT_EQ(pixel, PixelFromColor(White)) << x << ", " << y;
            } else {
                ASSERT_NE(pixel, PixelFromColor(White)) << x << ", " << y;
                ink += pixel == PixelFromColor(Black);
            }
        }
    // Shows that the letters were really drawn over the fill and not clipped away with the rest.
    EXPECT_GT(ink, 20);
    // A null text with a count of 3 must be refused by returning false.
    EXPECT_FALSE(ExtTextOut(canvas.Dc(), 0, 0, 0, nullptr, nullptr, 3));
}

} // namespace
} // namespace velmora::test
