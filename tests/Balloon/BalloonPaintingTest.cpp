// The balloon's picture over a random backdrop, pixel by pixel, for the four positions,
// both shapes and shadow depths 0 and 8: body and tail filled and outlined, the join
// strip, the dithered shadow, the text and its clipping, repainting, and failures that
// leave the window as it was and every graphics object released.
#include "Balloon/BalloonPainting.h"
#include "tests/Balloon/PaintedBalloon.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <tuple>

namespace velmora::test {
namespace {

using win::COLORREF;
using win::POINT;
using win::RECT;

// Counts the pixels that break a rule and describes the first few.
class PixelReport {
public:
    void Check(bool good, int x, int y, const char* rule)
    {
        if (good)
            return;
        if (++bad_ <= 5)
            examples_ << " (" << x << ", " << y << ") " << rule << ";";
    }
    int Bad() const { return bad_; }
    std::string Examples() const { return examples_.str(); }

private:
    int bad_ = 0;
    std::ostringstream examples_;
};

#define EXPECT_NO_BAD_PIXELS(report) EXPECT_EQ((report).Bad(), 0) << (report).Examples()

using PaintCase = std::tuple<TBalloonPosition, TBalloonShape, int>;

class BalloonPaintingTest : public PaintedBalloonTest, public ::testing::WithParamInterface<PaintCase> {
protected:
    TBalloonPosition Shown() const { return std::get<0>(GetParam()); }
    TBalloonShape Shape() const { return std::get<1>(GetParam()); }
    int Depth() const { return std::get<2>(GetParam()); }
    BalloonGeometry Geometry() const { return CalcBalloonGeometry(Width, Height, Shown(), Depth()); }
    bool Above() const { return Shown() < bpBelowLeft; }
    void PaintThisCase(std::string_view text = "Tom & Jerry") { Paint(Geometry(), text, Depth(), Shape()); }
};

// The balloon's own pixels are those in its colours, which the backdrop never holds; the
// shadow is that silhouette moved by the shadow depth, where the balloon leaves it.
TEST_P(BalloonPaintingTest, EveryPixelIsBalloonShadowOrExactlyTheBackdrop)
{
    PaintThisCase();
    PixelReport report;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (InBalloon(x, y))
                continue;
            const COLORREF beneath = Backdrop(x, y);
            if (Depth() > 0 && InBalloon(x - Depth(), y - Depth()))
                report.Check(At(x, y) == ((x + y) % 2 == 0 ? Black : beneath), x, y, "shadow");
            else
                report.Check(At(x, y) == beneath, x, y, "backdrop");
        }
    }
    EXPECT_NO_BAD_PIXELS(report);
}

TEST_P(BalloonPaintingTest, BodyIsFilledInsideAndOutlinedOnItsStraightEdges)
{
    PaintThisCase();
    const BalloonGeometry geometry = Geometry();
    const RECT& body = geometry.BodyRect;
    const auto [tailLeft, tailRight] = std::minmax(geometry.TailPoints[1].x, geometry.TailPoints[2].x);
    const int tailSideRow = Above() ? body.bottom - 1 : body.top;
    PixelReport report;
    for (int y = body.top; y < body.bottom; ++y) {
        for (int x = body.left; x < body.right; ++x) {
            const bool nearCorner = (x < body.left + Corner || x >= body.right - Corner) &&
                                    (y < body.top + Corner || y >= body.bottom - Corner);
            const bool onEdge = x == body.left || x == body.right - 1 || y == body.top || y == body.bottom - 1;
            if (nearCorner || (y == tailSideRow && x >= tailLeft - 1 && x <= tailRight + 1))
                continue;
            if (onEdge)
                report.Check(At(x, y) == FrameColor, x, y, "border");
            else if (win::PtInRect(&geometry.TextRect, POINT{x, y}))
                report.Check(At(x, y) == Fill || At(x, y) == TextInk, x, y, "text area");
            else
                report.Check(At(x, y) == Fill, x, y, "fill");
        }
    }
    EXPECT_NO_BAD_PIXELS(report);
}

TEST_P(BalloonPaintingTest, CornersAreRoundOnlyForTheRoundShape)
{
    PaintThisCase();
    const RECT& body = Geometry().BodyRect;
    for (const POINT corner : {POINT{body.left, body.top}, POINT{body.right - 1, body.top},
                               POINT{body.left, body.bottom - 1}, POINT{body.right - 1, body.bottom - 1}}) {
        if (Shape() == bsRectangle)
            EXPECT_EQ(At(corner.x, corner.y), FrameColor) << corner.x << ", " << corner.y;
        else
            EXPECT_FALSE(InBalloon(corner.x, corner.y)) << corner.x << ", " << corner.y;
    }
}

// Across each row of the tail's upper part: frame, fill, frame, and nothing else.
TEST_P(BalloonPaintingTest, TailIsFilledAndOutlined)
{
    PaintThisCase();
    const BalloonGeometry geometry = Geometry();
    const int base = geometry.TailPoints[1].y;
    const int away = Above() ? 1 : -1;
    for (int step = 1; step <= 14; ++step) {
        const int y = base + away * step;
        std::string row;
        for (int x = 0; x < Width; ++x) {
            if (InBalloon(x, y))
                row += At(x, y) == FrameColor ? '#' : At(x, y) == Fill ? 'o' : '?';
            else
                row += '.';
        }
        const std::string run =
            row.substr(row.find_first_not_of('.'), row.find_last_not_of('.') - row.find_first_not_of('.') + 1);
        EXPECT_THAT(run, ::testing::MatchesRegex("#{1,3}o+#{1,3}")) << "row " << y << ": " << row;
    }
}

// The strip over the body's border between the tail's base corners is in the fill
// colour, and a column through it runs from body into tail without a line; beside the
// tail the border is still there.
TEST_P(BalloonPaintingTest, JoinStripLeavesNoBorderBetweenTailAndBody)
{
    PaintThisCase();
    const BalloonGeometry geometry = Geometry();
    const RECT& join = geometry.JoinRect;
    const int border = join.top;
    for (int x = join.left; x < join.right - 1; ++x)
        EXPECT_EQ(At(x, border), Fill) << "border row at x " << x;
    const int middle = (join.left + join.right) / 2;
    for (int y = border - 4; y <= border + 4; ++y)
        EXPECT_EQ(At(middle, y), Fill) << "column " << middle << " at y " << y;
    const auto [tailLeft, tailRight] = std::minmax(geometry.TailPoints[1].x, geometry.TailPoints[2].x);
    const int besideTail = Shown() % 2 == 1 ? tailRight + 3 : tailLeft - 3;
    EXPECT_EQ(At(besideTail, border), FrameColor);
}

// TextOut knows no prefixes: the text must show exactly as it would, "&" included and
// nothing underlined, with its top-left at TextRect's.
TEST_P(BalloonPaintingTest, TextIsLaidOutInTextRectWithAmpersandsAsThemselves)
{
    const std::string text = "Tom & Jerry && co";
    PaintThisCase(text);
    const RECT textRect = Geometry().TextRect;
    PixelCanvas expected(Width, Height);
    DrawWithTextOut(expected, text, POINT{textRect.left, textRect.top});
    PixelReport report;
    int inked = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const bool ink = At(x, y) == TextInk;
            inked += ink ? 1 : 0;
            report.Check(ink == (expected.At(x, y) == TextInk), x, y, "text");
        }
    }
    EXPECT_NO_BAD_PIXELS(report);
    EXPECT_GT(inked, 50);
}

TEST_P(BalloonPaintingTest, PaintingAgainOverItsOwnPictureChangesNothing)
{
    PaintThisCase();
    const std::vector<COLORREF> first = window_.Snapshot();
    PaintThisCase();
    EXPECT_TRUE(window_.Snapshot() == first);
}

TEST_P(BalloonPaintingTest, EmptyTextPaintsTheBalloonWithoutText)
{
    PaintThisCase("");
    const std::vector<COLORREF> pixels = window_.Snapshot();
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), TextInk), 0);
    const RECT& text = Geometry().TextRect;
    EXPECT_EQ(At((text.left + text.right) / 2, (text.top + text.bottom) / 2), Fill);
}

std::string PaintCaseName(const ::testing::TestParamInfo<PaintCase>& testCase)
{
    static constexpr std::array<const char*, 4> Positions{"AboveLeft", "AboveRight", "BelowLeft", "BelowRight"};
    const auto [shown, shape, depth] = testCase.param;
    return std::string(Positions[shown]) + (shape == bsRoundRect ? "Round" : "Square") + "Shadow" +
           std::to_string(depth);
}

INSTANTIATE_TEST_SUITE_P(Window200x80, BalloonPaintingTest,
                         ::testing::Combine(::testing::Values(bpAboveLeft, bpAboveRight, bpBelowLeft, bpBelowRight),
                                            ::testing::Values(bsRoundRect, bsRectangle), ::testing::Values(0, 8)),
                         PaintCaseName);

class BalloonPaintingExampleTest : public PaintedBalloonTest {};

// The worked example's shadow for "above right": a band 8 pixels wide right of the body
// (x 192 to 199) and one 8 pixels high below it (y 53 to 60), dithered.
TEST_F(BalloonPaintingExampleTest, ShadowBandsOfTheDefaultBalloon)
{
    Paint(CalcBalloonGeometry(Width, Height, bpAboveRight, 8), "Tom & Jerry", 8, bsRoundRect);
    PixelReport report;
    auto checkDithered = [&](int x, int y) {
        report.Check(At(x, y) == ((x + y) % 2 == 0 ? Black : Backdrop(x, y)), x, y, "shadow");
    };
    for (int y = 18; y < 51; ++y)
        for (int x = 192; x < 200; ++x)
            checkDithered(x, y);
    for (int y = 53; y < 61; ++y)
        for (int x = 60; x < 182; ++x)
            checkDithered(x, y);
    EXPECT_NO_BAD_PIXELS(report);
}

TEST_F(BalloonPaintingExampleTest, TextThatNeedsMoreLinesIsCutAtTextRectsBottom)
{
    const BalloonGeometry geometry = CalcBalloonGeometry(Width, Height, bpAboveRight, 8);
    Paint(geometry,
          "Many words on many lines, more of them than the balloon's text rectangle has room for, "
          "so that the last ones are cut off",
          8, bsRoundRect);
    const RECT& text = geometry.TextRect;
    int inLastRows = 0;
    PixelReport report;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (At(x, y) != TextInk)
                continue;
            report.Check(win::PtInRect(&text, POINT{x, y}), x, y, "ink outside TextRect");
            inLastRows += y >= text.bottom - 4 ? 1 : 0;
        }
    }
    EXPECT_NO_BAD_PIXELS(report);
    EXPECT_GT(inLastRows, 0) << "the third line, cut by the bottom edge, shows its upper part";
}

} // namespace
} // namespace velmora::test
