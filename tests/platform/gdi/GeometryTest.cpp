// The rectangle helpers: exclusive right and bottom edges, empty rectangles, saturation
// and null pointers.
#include "platform/gdi/Geometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace win {
namespace {

// Each pair case holds two rectangles and the answers expected from IntersectRect, UnionRect and
// SubtractRect, and one parameterised body runs the three calls on it. The plain tests that follow
// cover calls on a single rectangle: points, emptiness, moving, growing and null arguments.
// Rectangles are compared by their exact coordinates, so the form of an empty result matters too.
struct PairCase {
    RECT first;
    RECT second;
    RECT intersection;
    BOOL overlaps;
    RECT union_;
    RECT difference;
};

class RectPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(RectPairTest, IntersectUnionAndSubtract)
{
    const PairCase& test = GetParam();
    RECT result;
    EXPECT_EQ(IntersectRect(&result, &test.first, &test.second), test.overlaps);
    // The rectangle is checked after a FALSE answer as well: pairs without overlap expect {0, 0,
    // 0, 0}.
    EXPECT_EQ(result, test.intersection);
    UnionRect(&result, &test.first, &test.second);
    EXPECT_EQ(result, test.union_);
    SubtractRect(&result, &test.first, &test.second);
    // Subtraction can shrink the first rectangle only when the second spans its full width or
    // height: {-1, -1, 4, 11} covers rows 0 to 9 and leaves {4, 0, 10, 10}. An empty first
    // rectangle comes back unchanged, as {5, 5, 1, 1} does.
    EXPECT_EQ(result, test.difference);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectPairTest,
    ::testing::Values(
        // Overlapping corners: the difference cannot be one rectangle, so it is the first.
        PairCase{{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}, {0, 0, 10, 10}},
        // Touching edges do not overlap (right is exclusive).
        PairCase{{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE, {0, 0, 20, 10}, {0, 0, 10, 10}},
        // The second cuts the whole bottom off.
        PairCase{{0, 0, 10, 10}, {-5, 6, 15, 20}, {0, 6, 10, 10}, TRUE, {-5, 0, 15, 20}, {0, 0, 10, 6}},
        PairCase{{0, 0, 10, 10}, {-1, -1, 4, 11}, {0, 0, 4, 10}, TRUE, {-1, -1, 10, 11}, {4, 0, 10, 10}},
        PairCase{{0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}, TRUE, {0, 0, 10, 10}, {0, 0, 0, 0}},
        // An empty rectangle adds nothing to a union.
        PairCase{{2, 2, 2, 9}, {1, 1, 3, 3}, {0, 0, 0, 0}, FALSE, {1, 1, 3, 3}, {2, 2, 2, 9}},
        PairCase{{5, 5, 1, 1}, {0, 0, 3, 3}, {0, 0, 0, 0}, FALSE, {0, 0, 3, 3}, {5, 5, 1, 1}}));

TEST(GeometryTest, PointsOnTheRightAndBottomEdgeAreOutside)
{
    const RECT rect{1, 2, 4, 6};
    EXPECT_TRUE(PtInRect(&rect, POINT{1, 2}));
    EXPECT_TRUE(PtInRect(&rect, POINT{3, 5}));
    EXPECT_FALSE(PtInRect(&rect, POINT{4, 5}));
    EXPECT_FALSE(PtInRect(&rect, POINT{3, 6}));
    EXPECT_FALSE(PtInRect(&rect, POINT{0, 3}));
}

TEST(GeometryTest, EmptyMeansNoPixel)
{
    // Zero width, zero height and reversed edges all count as empty; {5, 0, 1, 3} has its right
    // edge left of its left edge.
    const RECT cases[] = {{0, 0, 0, 5}, {0, 0, 5, 0}, {5, 0, 1, 3}, {0, 5, 3, 1}};
    for (const RECT& rect : cases)
        EXPECT_TRUE(IsRectEmpty(&rect));
    const RECT one{3, 3, 4, 4};
    EXPECT_FALSE(IsRectEmpty(&one));
}

TEST(GeometryTest, MovingAndGrowingSaturateInsteadOfOverflowing)
{
    RECT rect{0, 0, 10, 10};
    OffsetRect(&rect, 5, -5);
    EXPECT_EQ(rect, (RECT{5, -5, 15, 5}));
    InflateRect(&rect, 2, -1);
    // Growing moves opposite edges apart, so a negative amount shrinks: with -1 the top goes from
    // -5 to -4 and the bottom from 5 to 4.
    EXPECT_EQ(rect, (RECT{3, -4, 17, 4}));
    RECT edge{INT_MAX - 1, INT_MIN + 1, INT_MAX, INT_MIN + 2};
    OffsetRect(&edge, INT_MAX, INT_MIN);
    // Each edge is clamped by itself, so the rectangle collapses to a point at the corner of the
    // range instead of wrapping round.
    EXPECT_EQ(edge, (RECT{INT_MAX, INT_MIN, INT_MAX, INT_MIN}));
    RECT wide{0, 0, 1, 1};
    InflateRect(&wide, INT_MIN, INT_MIN);
    // Left is 0 - INT_MIN, one more than INT_MAX, and is clamped; right is 1 + INT_MIN, which fits
    // and stays exact.
    EXPECT_EQ(wide, (RECT{INT_MAX, INT_MAX, INT_MIN + 1, INT_MIN + 1}));
}

TEST(GeometryTest, NullPointersAnswerFalse)
{
    RECT rect{0, 0, 1, 1};
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
    EXPECT_FALSE(InflateRect(nullptr, 1, 1));
    EXPECT_FALSE(IntersectRect(&rect, nullptr, &rect));
    EXPECT_FALSE(UnionRect(nullptr, &rect, &rect));
    EXPECT_FALSE(SubtractRect(&rect, &rect, nullptr));
    EXPECT_FALSE(PtInRect(nullptr, POINT{}));
    // A null rectangle counts as empty, so here null gives TRUE.
    EXPECT_TRUE(IsRectEmpty(nullptr));
    EXPECT_FALSE(EqualRect(&rect, nullptr));
    EXPECT_TRUE(EqualRect(&rect, &rect));
}

} // namespace
} // namespace win
