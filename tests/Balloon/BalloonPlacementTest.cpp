// Sizing a balloon to its text and placing it beside the pointer: the worked examples on
// a 640 x 480 screen, the exact pixels at which a balloon flips, the width limits, and
// positions outside the four.
#include "Balloon/BalloonPlacement.h"
#include "tests/Balloon/GeometryPrinting.h"
#include "tests/Balloon/PixelCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

using win::POINT;
using win::RECT;
using win::SIZE;

constexpr SIZE Screen{640, 480};
// At this depth a balloon is 43 pixels wider and 48 higher than its text: 35 and 40 pixels of
// fixed margin, plus 8 for the shadow each way.
constexpr int ShadowDepth = 8;
// Limits the whole balloon, not its text: 160 less the 43 pixels of margin leaves 117 to measure
// in.
constexpr int EffectiveMaxWidth = 160;

// A text measuring `lineWidth` pixels as one line of 13, measured as DrawText does: one
// line of its own width when it fits, else as many lines as it needs, keeping the width
// given (in a width of 0 or less, a line for every 10 pixels). The widths it was asked for are recorded.
struct ModelText {
    int lineWidth;
    // A pointer, so that the const call operator can record and copies of the model share one
    // list. The list must outlive them.
    std::vector<int>* asked;

    RECT operator()(int width) const
    {
        asked->push_back(width);
        // A line exactly as wide as the limit still counts as one line.
        if (lineWidth <= width)
            return RECT{0, 0, lineWidth, 13};
        // Rounds up: 300 pixels in a width of 117 give (300 + 116) / 117 = 3 lines. With no room
        // at all, 100 pixels give 10 lines.
        const int lines = width > 0 ? (lineWidth + width - 1) / width : lineWidth / 10;
        // The width comes back as given, even when negative: -43 plus the margin of 43 is 0, which
        // BalloonSize then raises to its minimum of 61.
        return RECT{0, 0, width, 13 * lines};
    }
};

// `askedWidth` is the width the text must be measured in, `size` the whole balloon with margins
// and shadow. Of the pointer only x can matter, as BalloonSize is given just the screen's width.
struct SizeCase {
    const char* name;
    int lineWidth;
    POINT pointer;
    int effectiveMaxWidth;
    int askedWidth;
    SIZE size;
};

class BalloonSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BalloonSizeTest, MeasuresInTheLimitLessTheMarginAndAddsTheMargins)
{
    const SizeCase& sizing = GetParam();
    std::vector<int> asked;
    const SIZE size = BalloonSize(ModelText{sizing.lineWidth, &asked}, sizing.pointer, Screen.cx,
                                  sizing.effectiveMaxWidth, ShadowDepth);
    // Comparing the whole list also proves that the text is measured exactly once.
    EXPECT_EQ(asked, std::vector<int>{sizing.askedWidth});
    EXPECT_EQ(size, sizing.size);
}

// The minimum width of 61 is met by 18 pixels of text: 18 + 43 = 61, while 15 + 43 = 58 is raised
// to it. A limit of 600 is cut to the wider side of the pointer: at x 100 that is 640 - 100 = 540,
// so the text gets 497 and 1000 pixels take three lines; at x 560 it is the 560 on the left, so
// the text gets 517 and takes two.
INSTANTIATE_TEST_SUITE_P(
    Screen640, BalloonSizeTest,
    ::testing::Values(
        SizeCase{"OneLine100Wide", 100, {300, 240}, EffectiveMaxWidth, 117, {143, 61}},
        SizeCase{"OneLineNearTheLeftEdge", 100, {3, 240}, EffectiveMaxWidth, 117, {143, 61}},
        SizeCase{"OneLineAtTheRightEdge", 100, {639, 240}, EffectiveMaxWidth, 117, {143, 61}},
        // 300 pixels wrap into three lines in the width 117.
        SizeCase{"WrappedLineKeepsTheLimit", 300, {300, 240}, EffectiveMaxWidth, 117, {160, 3 * 13 + 48}},
        SizeCase{"ShortTextIsRaisedToTheMinimumWidth", 15, {300, 240}, EffectiveMaxWidth, 117, {61, 61}},
        SizeCase{"EighteenPixelsMeetTheMinimumExactly", 18, {300, 240}, EffectiveMaxWidth, 117, {61, 61}},
        SizeCase{"NineteenPixelsPassIt", 19, {300, 240}, EffectiveMaxWidth, 117, {62, 61}},
        SizeCase{"NoLimitMeasuresInANegativeWidth", 100, {300, 240}, 0, -43, {61, 10 * 13 + 48}},
        SizeCase{"LargeLimitIsCutToTheWiderSpanBesideThePointer", 1000, {100, 240}, 600, 497, {540, 3 * 13 + 48}},
        SizeCase{"WiderSpanIsLeftOfThePointer", 1000, {560, 240}, 600, 517, {560, 2 * 13 + 48}}),
    [](const ::testing::TestParamInfo<SizeCase>& testCase) { return std::string(testCase.param.name); });

// A deeper shadow takes its room from the text, since the limit stays at 160: depth 0 leaves 160 -
// 35 = 125, depth 16 leaves 160 - 51 = 109. The balloon around a line that fits grows by the depth
// in both directions.
TEST(BalloonSizeTest, MarginsGrowWithTheShadowDepth)
{
    std::vector<int> asked;
    EXPECT_EQ(BalloonSize(ModelText{100, &asked}, {300, 240}, 640, 160, 0), (SIZE{135, 53}));
    EXPECT_EQ(BalloonSize(ModelText{100, &asked}, {300, 240}, 640, 160, 16), (SIZE{151, 69}));
    EXPECT_EQ(asked, (std::vector<int>{125, 109}));
}

class MeasuredTextTest : public ::testing::Test {
protected:
    // Relies on the order of the members: the canvas and the font must exist before the font is
    // selected into the canvas's DC.
    MeasuredTextTest() : font_(CreateHintFont()), previous_(win::SelectObject(canvas_.Dc(), font_)) {}
    ~MeasuredTextTest() override
    {
        // The old font goes back first, because a font should not be deleted while it is selected
        // into a DC. The canvas is still alive here, as members are destroyed after this body.
        win::SelectObject(canvas_.Dc(), previous_);
        win::DeleteObject(font_);
    }
    // GetTextExtentPoint gives "&" no special meaning, which makes it a fair measure for text that
    // must be shown as written.
    int Extent(const std::string& text) const
    {
        SIZE size;
        win::GetTextExtentPoint(canvas_.Dc(), text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    SIZE Size(const std::string& text, int effectiveMaxWidth = EffectiveMaxWidth) const
    {
        return BalloonSize(MeasureWithDrawText(canvas_.Dc(), text), {300, 240}, Screen.cx, effectiveMaxWidth,
                           ShadowDepth);
    }

    // Four pixels square is enough: the canvas lends its DC for measuring and its pixels are never
    // looked at.
    PixelCanvas canvas_{4, 4};
    win::HFONT font_;
    win::HFONT previous_;
};

TEST_F(MeasuredTextTest, OneLineIsItsExtentPlusTheMargins)
{
    EXPECT_EQ(Size("Shows the program"), (SIZE{Extent("Shows the program") + 43, 13 + 48}));
}

TEST_F(MeasuredTextTest, AmpersandsAreMeasuredAsCharacters)
{
    // If "&" were taken as a prefix, the single one would vanish and the pair would shrink to one,
    // giving a narrower balloon than this extent.
    EXPECT_EQ(Size("Tom & Jerry && co").cx, Extent("Tom & Jerry && co") + 43);
}

TEST_F(MeasuredTextTest, LongTextWrapsInTheLimit)
{
    const SIZE size = Size("Lists the programs that Windows runs each time it starts, as if chosen from its menu");
    // Wrapped text keeps the width it was given, so the result is the full limit, 117 + 43,
    // whatever the length of the longest line.
    EXPECT_EQ(size.cx, 160);
    EXPECT_GT(size.cy, 2 * 13 + 48);
    // Less the margins, the height must be a whole number of lines of 13; the check before it asks
    // for at least three.
    EXPECT_EQ((size.cy - 48) % 13, 0);
}

TEST_F(MeasuredTextTest, OnlyTheFirst255CharactersCount)
{
    const std::string kept(255, 'i');
    // The limit of 10000 is cut to the wider side of the pointer, 340 pixels. Both sizes come from
    // the same font and limit, so the letters' widths need not be known.
    EXPECT_EQ(Size(kept + std::string(200, 'W'), 10000).cx, Size(kept, 10000).cx);
}

TEST_F(MeasuredTextTest, NoLimitStillGivesTheMinimumWidth)
{
    EXPECT_GE(Size("a few short words", 0).cx, 61);
    // Empty text has no line to add to the height, which leaves the bare margin of 48, while the
    // width is still raised to 61.
    EXPECT_EQ(Size("", 0), (SIZE{61, 48}));
}

struct PlaceCase {
    TBalloonPosition shown;
    RECT rect;
};

// The rectangle goes in at the origin and carries just its size, 143 x 61; above left it ends at
// the pointer, from 300 - 143 = 157 and 240 - 61 = 179. Below right starts one pixel further on
// both axes, since at (300, 240) it would cover the pointer's own pixel. Right and bottom are
// exclusive, so the other three miss that pixel without a shift. Values past the four leave the
// rectangle where it was.
TEST(PlaceBalloonTest, PutsTheNamedCornerAtThePointer)
{
    for (const PlaceCase& place :
         {PlaceCase{bpAboveLeft, {157, 179, 300, 240}}, PlaceCase{bpAboveRight, {300, 179, 443, 240}},
          PlaceCase{bpBelowLeft, {157, 240, 300, 301}}, PlaceCase{bpBelowRight, {301, 241, 444, 302}},
          PlaceCase{static_cast<TBalloonPosition>(4), {0, 0, 143, 61}},
          PlaceCase{static_cast<TBalloonPosition>(200), {0, 0, 143, 61}}}) {
        RECT rect{0, 0, 143, 61};
        PlaceBalloon(rect, {300, 240}, place.shown);
        EXPECT_EQ(rect, place.rect) << "position " << int{place.shown};
    }
}

struct PlacementCase {
    const char* name;
    TBalloonPosition wanted;
    SIZE window;
    POINT pointer;
    TBalloonPosition shown;
    RECT rect;
};

class ChoosePlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ChoosePlacementTest, FlipsOnlyWhereTheScreenEdgeLeavesNoRoom)
{
    const PlacementCase& placement = GetParam();
    // The position that comes back may differ from the wanted one, and the rectangle belongs to
    // the one that comes back. Left or right and above or below turn separately: 7 is too tall and
    // turns above, keeping its right half, which gives 1, a real position that gets placed. 201 is
    // too wide and turns left to 200, still none of the four, so its window stays at the origin.
    const BalloonPlacement chosen =
        ChooseBalloonPlacement(placement.window, placement.pointer, Screen, placement.wanted);
    EXPECT_EQ(int{chosen.shown}, int{placement.shown});
    EXPECT_EQ(chosen.rect, placement.rect);
}

// The size BalloonSize gives for one line of 100 pixels at shadow depth 8.
constexpr SIZE Example{143, 61};

// Above right at y 30 the top would be 30 - 61 = -31, so it turns below; at x 600 the right edge
// would be 743, past 640, so it turns left. Near a corner both happen.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ChoosePlacementTest,
    ::testing::Values(
        PlacementCase{"Middle", bpAboveRight, Example, {300, 240}, bpAboveRight, {300, 179, 443, 240}},
        PlacementCase{"NearTheTop", bpAboveRight, Example, {300, 30}, bpBelowRight, {301, 31, 444, 92}},
        PlacementCase{"NearTheRight", bpAboveRight, Example, {600, 240}, bpAboveLeft, {457, 179, 600, 240}},
        PlacementCase{"NearTheTopRight", bpAboveRight, Example, {600, 30}, bpBelowLeft, {457, 30, 600, 91}},
        PlacementCase{
            "BelowRightNearTheBottomRight", bpBelowRight, Example, {600, 460}, bpAboveLeft, {457, 399, 600, 460}},
        PlacementCase{"AboveLeftNearTheTopLeft", bpAboveLeft, Example, {20, 10}, bpBelowRight, {21, 11, 164, 72}}),
    [](const ::testing::TestParamInfo<PlacementCase>& testCase) { return std::string(testCase.param.name); });

// Touching an edge is allowed, passing it by one is not: 497 + 143 = 640 stays, 498 gives 641 and
// flips. Below right starts a pixel lower, so its last fitting pointer is y 418, where 419 + 61 =
// 480; below left still fits at 419.
INSTANTIATE_TEST_SUITE_P(
    FlipPixels, ChoosePlacementTest,
    ::testing::Values(
        PlacementCase{
            "RightEdgeExactlyAtTheScreen", bpAboveRight, Example, {497, 240}, bpAboveRight, {497, 179, 640, 240}},
        PlacementCase{"OnePixelPastTheRightEdge", bpAboveRight, Example, {498, 240}, bpAboveLeft, {355, 179, 498, 240}},
        PlacementCase{
            "BelowLeftBottomExactlyAtTheScreen", bpBelowLeft, Example, {300, 419}, bpBelowLeft, {157, 419, 300, 480}},
        PlacementCase{"BelowLeftOnePixelPast", bpBelowLeft, Example, {300, 420}, bpAboveLeft, {157, 359, 300, 420}},
        PlacementCase{
            "BelowRightStartsOnePixelLower", bpBelowRight, Example, {300, 418}, bpBelowRight, {301, 419, 444, 480}},
        PlacementCase{
            "BelowRightFlipsOnePixelEarlier", bpBelowRight, Example, {300, 419}, bpAboveRight, {300, 358, 443, 419}},
        PlacementCase{"TopExactlyAtZero", bpAboveRight, Example, {300, 61}, bpAboveRight, {300, 0, 443, 61}},
        PlacementCase{"TopOnePixelAbove", bpAboveRight, Example, {300, 60}, bpBelowRight, {301, 61, 444, 122}},
        PlacementCase{"LeftExactlyAtZero", bpAboveLeft, Example, {143, 240}, bpAboveLeft, {0, 179, 143, 240}},
        PlacementCase{"LeftOnePixelPast", bpAboveLeft, Example, {142, 240}, bpAboveRight, {142, 179, 285, 240}}),
    [](const ::testing::TestParamInfo<PlacementCase>& testCase) { return std::string(testCase.param.name); });

// A flip is never undone for lack of room: the window of 700 would start at 300 - 700 = -400,
// turns right and then runs to 1000 on a screen of 640. In the case past both edges, the bottom at
// -9 + 500 = 491 turns it above, and the top at -9 turns it below again.
INSTANTIATE_TEST_SUITE_P(
    NoRoomAnywhere, ChoosePlacementTest,
    ::testing::Values(
        // 300 high: neither the 200 pixels above nor the 280 below hold it. Above, the top
        // is cut off, so it flips below, where it is placed without a second test.
        PlacementCase{
            "TallerThanBothSpacesFromAbove", bpAboveRight, {143, 300}, {300, 200}, bpBelowRight, {301, 201, 444, 501}},
        PlacementCase{
            "TallerThanBothSpacesFromBelow", bpBelowRight, {143, 300}, {300, 200}, bpAboveRight, {300, -100, 443, 200}},
        // Past both edges at once, which takes a pointer above the screen: the top test
        // comes second and wins.
        PlacementCase{
            "PastBothEdgesTheTopTestWins", bpBelowRight, {143, 500}, {300, -10}, bpBelowRight, {301, -9, 444, 491}},
        PlacementCase{"WiderThanTheScreen", bpAboveLeft, {700, 61}, {300, 240}, bpAboveRight, {300, 179, 1000, 240}}),
    [](const ::testing::TestParamInfo<PlacementCase>& testCase) { return std::string(testCase.param.name); });

// Outside 0 to 3 the window stays at the origin; the tests then turn the halves as usual.
INSTANTIATE_TEST_SUITE_P(PositionsPastTheFour, ChoosePlacementTest,
                         ::testing::Values(PlacementCase{"FitsAtTheOriginAndKeepsTheValue",
                                                         static_cast<TBalloonPosition>(5),
                                                         Example,
                                                         {300, 240},
                                                         static_cast<TBalloonPosition>(5),
                                                         {0, 0, 143, 61}},
                                           PlacementCase{"TooTallTurnsAboveAndIsPlaced",
                                                         static_cast<TBalloonPosition>(7),
                                                         {143, 500},
                                                         {300, 240},
                                                         bpAboveRight,
                                                         {300, -260, 443, 240}},
                                           PlacementCase{"TooWideTurnsLeftButStaysAtTheOrigin",
                                                         static_cast<TBalloonPosition>(201),
                                                         {700, 61},
                                                         {300, 240},
                                                         static_cast<TBalloonPosition>(200),
                                                         {0, 0, 700, 61}}),
                         [](const ::testing::TestParamInfo<PlacementCase>& testCase) {
                             // The test framework needs these names to be unique within the suite
                             // and without spaces, so a new case needs a name of its own.
                             return std::string(testCase.param.name);
                         });

} // namespace
} // namespace velmora::test
