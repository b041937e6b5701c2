// The balloon's layout inside its window for each position: the worked example of a
// 200 x 80 window with an 8-pixel shadow, the same window without shadow, and the shape
// rules every layout keeps.
#include "Balloon/BalloonGeometry.h"

#include "tests/Balloon/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace velmora::test {
namespace {

using win::POINT;
using win::RECT;

// One row of the layout table: the position shown, the shadow's depth and the four parts expected
// in a 200 x 80 window.
struct GeometryCase {
    const char* name;
    TBalloonPosition shown;
    int shadowDepth;
    BalloonGeometry expected;
};

class BalloonGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

// Compares the parts one by one, so a failure names the part that is off.
TEST_P(BalloonGeometryTest, MatchesTheLayoutTable)
{
    const GeometryCase& layout = GetParam();
    const BalloonGeometry geometry = CalcBalloonGeometry(200, 80, layout.shown, layout.shadowDepth);
    EXPECT_EQ(geometry.BodyRect, layout.expected.BodyRect);
    EXPECT_EQ(geometry.TailPoints, layout.expected.TailPoints);
    EXPECT_EQ(geometry.JoinRect, layout.expected.JoinRect);
    EXPECT_EQ(geometry.TextRect, layout.expected.TextRect);
}

// The "above left" row with shadow 8 can be followed by hand. The body is 200 - 8 - 15 = 177 wide
// and 80 - 8 - 19 = 53 high. The tail's tip is at (192, 72), the window's corner less the shadow,
// and its base runs from x = 151 to 171 on row 52, the body's last. The text is the body less 10
// on each side. A position to the right moves the body 15 pixels to the right, one below moves it
// 19 down, to leave room for the tail.
INSTANTIATE_TEST_SUITE_P(
    Window200x80, BalloonGeometryTest,
    ::testing::Values(
        GeometryCase{
            "AboveLeftShadow8",
            bpAboveLeft,
            8,
            {RECT{0, 0, 177, 53}, {{{192, 72}, {171, 52}, {151, 52}}}, RECT{153, 52, 170, 54}, RECT{10, 10, 167, 43}}},
        GeometryCase{
            "AboveRightShadow8",
            bpAboveRight,
            8,
            {RECT{15, 0, 192, 53}, {{{0, 72}, {21, 52}, {41, 52}}}, RECT{22, 52, 40, 54}, RECT{25, 10, 182, 43}}},
        GeometryCase{
            "BelowLeftShadow8",
            bpBelowLeft,
            8,
            {RECT{0, 19, 177, 72}, {{{192, 0}, {171, 19}, {151, 19}}}, RECT{153, 19, 170, 21}, RECT{10, 29, 167, 62}}},
        GeometryCase{
            "BelowRightShadow8",
            bpBelowRight,
            8,
            {RECT{15, 19, 192, 72}, {{{0, 0}, {21, 19}, {41, 19}}}, RECT{22, 19, 40, 21}, RECT{25, 29, 182, 62}}},
        // Without a shadow the "above left" tip lies on the window's outer corner.
        GeometryCase{
            "AboveLeftNoShadow",
            bpAboveLeft,
            0,
            {RECT{0, 0, 185, 61}, {{{200, 80}, {179, 60}, {159, 60}}}, RECT{161, 60, 178, 62}, RECT{10, 10, 175, 51}}},
        GeometryCase{
            "AboveRightNoShadow",
            bpAboveRight,
            0,
            {RECT{15, 0, 200, 61}, {{{0, 80}, {21, 60}, {41, 60}}}, RECT{22, 60, 40, 62}, RECT{25, 10, 190, 51}}},
        GeometryCase{
            "BelowLeftNoShadow",
            bpBelowLeft,
            0,
            {RECT{0, 19, 185, 80}, {{{200, 0}, {179, 19}, {159, 19}}}, RECT{161, 19, 178, 21}, RECT{10, 29, 175, 70}}},
        GeometryCase{
            "BelowRightNoShadow",
            bpBelowRight,
            0,
            {RECT{15, 19, 200, 80}, {{{0, 0}, {21, 19}, {41, 19}}}, RECT{22, 19, 40, 21}, RECT{25, 29, 190, 70}}}),
    [](const ::testing::TestParamInfo<GeometryCase>& testCase) { return std::string(testCase.param.name); });

// The base of the tail lies on the body's border line and the join strip covers that
// line between the base corners, whatever the window's size.
TEST(BalloonGeometryRulesTest, TailBaseSitsOnTheBorderLineUnderTheJoinStrip)
{
    // Four positions, four depths and three sizes give 48 layouts, checked by rule instead of by
    // table. The tightest is 61 x 61 with a shadow of 16: the body is 30 x 26, which still holds
    // the 20-pixel base of the tail and leaves 10 x 6 for the text.
    for (const TBalloonPosition shown : {bpAboveLeft, bpAboveRight, bpBelowLeft, bpBelowRight}) {
        for (const int shadowDepth : {0, 1, 8, 16}) {
            for (const win::SIZE window : {win::SIZE{61, 61}, win::SIZE{160, 74}, win::SIZE{333, 120}}) {
                // Names the combination in each failure message, which the loops would otherwise
                // hide.
                SCOPED_TRACE(testing::Message() << "position " << int{shown} << ", depth " << shadowDepth << ", "
                                                << window.cx << " x " << window.cy);
                const BalloonGeometry geometry = CalcBalloonGeometry(window.cx, window.cy, shown, shadowDepth);
                const RECT& body = geometry.BodyRect;
                const bool above = shown == bpAboveLeft || shown == bpAboveRight;
                // A rectangle's bottom is exclusive, so the last row of the body is bottom - 1.
                // The tail hangs from that row when the balloon is above the pointer and rises
                // from the top row when it is below.
                const int borderRow = above ? body.bottom - 1 : body.top;
                // The base corners come in different orders: the left positions list the right
                // corner first (171, then 151), the right positions the left one (21, then 41).
                // The two names are references into the geometry's own points, so that object has
                // to outlive them.
                const auto [first, second] = std::minmax(geometry.TailPoints[1].x, geometry.TailPoints[2].x);
                EXPECT_EQ(geometry.TailPoints[1].y, borderRow);
                EXPECT_EQ(geometry.TailPoints[2].y, borderRow);
                EXPECT_EQ(second - first, 20);
                EXPECT_EQ(geometry.JoinRect.top, borderRow);
                EXPECT_EQ(geometry.JoinRect.bottom - geometry.JoinRect.top, 2);
                // The strip stays inside the base corners: it ends one pixel before the right one,
                // as a right edge is exclusive too.
                EXPECT_EQ(geometry.JoinRect.right, second - 1);
                // The left positions have the even values and start two pixels in, 151 + 2 = 153
                // in the table. The right ones start one pixel in, 21 + 1 = 22.
                EXPECT_EQ(geometry.JoinRect.left, first + (shown % 2 == 0 ? 2 : 1));
                // The 15 pixels beside the body and the 19 above or below it belong to the tail,
                // and the shadow's depth is taken off both directions.
                EXPECT_EQ(body.right - body.left, window.cx - shadowDepth - 15);
                EXPECT_EQ(body.bottom - body.top, window.cy - shadowDepth - 19);
                EXPECT_EQ(geometry.TextRect, (RECT{body.left + 10, body.top + 10, body.right - 10, body.bottom - 10}));
            }
        }
    }
}

// The value 4 is the first past the four named positions. The shadow and the tail's room are still
// taken off, 200 - 8 - 15 = 177 and 80 - 8 - 19 = 53, so the body is that of "above left". The
// tail and the join strip stay all zero.
TEST(BalloonGeometryRulesTest, PositionPastTheFourHasTheBodyAtTheOriginAndNoTail)
{
    const BalloonGeometry geometry = CalcBalloonGeometry(200, 80, static_cast<TBalloonPosition>(4), 8);
    EXPECT_EQ(geometry.BodyRect, (RECT{0, 0, 177, 53}));
    EXPECT_EQ(geometry.TailPoints, (std::array<POINT, 3>{}));
    EXPECT_EQ(geometry.JoinRect, (RECT{}));
    EXPECT_EQ(geometry.TextRect, (RECT{10, 10, 167, 43}));
}

} // namespace
} // namespace velmora::test
