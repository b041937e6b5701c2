// Region arithmetic against a plain grid of booleans, on random rectangles, and the
// region functions of the interface.
#include "platform/gdi/Region.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>

namespace velmora {
namespace {

using win::POINT;
using win::RECT;

// Region is checked against a grid of booleans that is simple enough to be obviously right. Each
// random step applies the same operation to both, then GridOf samples the region and the two grids
// must agree, while Disjoint checks the region's own list of rectangles. The remaining tests use
// fixed shapes, first on Region directly and then through the handle functions, whose answers tell
// an empty, a simple and a complex result apart.
constexpr int Side = 24;
using Grid = std::array<std::array<bool, Side>, Side>;

// Only points from 0 to 23 are sampled, so parts of the region outside the grid are not compared.
Grid GridOf(const Region& region)
{
    Grid grid{};
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            grid[y][x] = region.Contains(POINT{x, y});
    return grid;
}

void Paint(Grid& grid, const RECT& rect, bool value)
{
    // Clamping keeps the indexes inside the array, and a reversed rectangle gives loops that never
    // run, so it paints nothing, just as an empty one.
    for (int y = std::max(0, rect.top); y < std::min(Side, rect.bottom); ++y)
        for (int x = std::max(0, rect.left); x < std::min(Side, rect.right); ++x)
            grid[y][x] = value;
}

RECT RandomRect(std::mt19937& random)
{
    // The edges are drawn independently from -2 to 26, so some rectangles are empty or reversed
    // and some reach past the grid.
    std::uniform_int_distribution<int> coordinate(-2, Side + 2);
    return RECT{coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
}

bool Disjoint(const Region& region)
{
    const auto& rects = region.Rects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // An empty piece would not show up in the grid comparison, so it is looked for here, as is
        // overlap between pieces.
        if (win::IsRectEmpty(&rects[i]))
            return false;
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            RECT overlap;
            if (win::IntersectRect(&overlap, &rects[i], &rects[j]))
                return false;
        }
    }
    return true;
}

TEST(RegionTest, RandomOperationsMatchAGridOfPixels)
{
    const unsigned seed = std::random_device{}();
    std::printf("region seed %u\n", seed);
    std::mt19937 random(seed);
    for (int round = 0; round < 200; ++round) {
        // The region and grid are kept over the eight steps, so later operations meet shapes made
        // of many pieces.
        Region region;
        Grid grid{};
        for (int step = 0; step < 8; ++step) {
            const RECT rect = RandomRect(random);
            Region other(rect);
            Grid otherGrid{};
            // The same rectangle as a grid, needed where the pixels outside it matter or both
            // operands must be compared.
            Paint(otherGrid, rect, true);
            switch (random() % 4) {
            case 0:
                region.Add(rect);
                Paint(grid, rect, true);
                break;
            case 1:
                region.Subtract(rect);
                Paint(grid, rect, false);
                break;
            case 2:
                region.Intersect(rect);
                for (int y = 0; y < Side; ++y)
                    for (int x = 0; x < Side; ++x)
                        grid[y][x] = grid[y][x] && otherGrid[y][x];
                break;
            default:
                region.Xor(other);
                for (int y = 0; y < Side; ++y)
                    for (int x = 0; x < Side; ++x)
                        grid[y][x] = grid[y][x] != otherGrid[y][x];
            }
            ASSERT_EQ(GridOf(region), grid) << "round " << round << " step " << step;
            ASSERT_TRUE(Disjoint(region));
        }
    }
}

TEST(RegionTest, BoundsAndOffset)
{
    Region region(RECT{2, 3, 5, 6});
    region.Add(RECT{10, 1, 12, 2});
    EXPECT_EQ(region.Bounds(), (RECT{2, 1, 12, 6}));
    region.Offset(-2, 4);
    EXPECT_EQ(region.Bounds(), (RECT{0, 5, 10, 10}));
    // The second piece moved from {10, 1, 12, 2} to {8, 5, 10, 6}, so 9 is its last column.
    EXPECT_TRUE(region.Contains(POINT{9, 5}));
    EXPECT_FALSE(region.Contains(POINT{10, 5}));
    EXPECT_EQ(Region().Bounds(), (RECT{}));
    // Adjacent pieces join up again.
    Region strip(RECT{0, 0, 10, 1});
    // Removing column 4 leaves 0 to 4 and 5 to 10; putting it back must merge the three pieces
    // into one rectangle.
    strip.Subtract(RECT{4, 0, 5, 1});
    strip.Add(RECT{4, 0, 5, 1});
    EXPECT_EQ(strip.Rects().size(), 1u);
}

TEST(RegionFunctionsTest, CombineAnswersTheKindOfResult)
{
    using namespace win;
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(result, a, b, RGN_AND), SIMPLEREGION);
    RECT box;
    EXPECT_EQ(GetRgnBox(result, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{5, 5, 10, 10}));
    EXPECT_EQ(CombineRgn(result, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(result, 14, 14));
    // The point (14, 2) is inside the bounding box of the union but in neither square.
    EXPECT_FALSE(PtInRegion(result, 14, 2));
    EXPECT_EQ(CombineRgn(result, a, b, RGN_DIFF), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(result, 7, 7));
    EXPECT_EQ(CombineRgn(result, a, b, RGN_XOR), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(result, 7, 7));
    EXPECT_TRUE(PtInRegion(result, 12, 12));
    // Subtracting a region from itself leaves nothing, which is reported as NULLREGION and is not
    // an error.
    EXPECT_EQ(CombineRgn(result, a, a, RGN_DIFF), NULLREGION);
    // RGN_COPY reads only the first source, so the second may be null; RGN_AND below needs both
    // and fails.
    EXPECT_EQ(CombineRgn(result, a, HRGN{}, RGN_COPY), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(result, a));
    EXPECT_EQ(CombineRgn(result, a, b, 99), ERROR);
    EXPECT_EQ(CombineRgn(result, a, HRGN{}, RGN_AND), ERROR);
    const RECT inside{9, 9, 20, 20};
    // The rectangle and the region share just the pixel (9, 9), which is enough. After the move
    // the region starts at x 100 and they no longer meet.
    EXPECT_TRUE(RectInRegion(a, &inside));
    EXPECT_EQ(OffsetRgn(a, 100, 0), SIMPLEREGION);
    EXPECT_FALSE(RectInRegion(a, &inside));
    for (HRGN region : {a, b, result})
        EXPECT_TRUE(DeleteObject(region));
    // The handle was deleted in the loop above, so it no longer names a region.
    EXPECT_EQ(GetRgnBox(a, &box), ERROR);
}

} // namespace
} // namespace velmora
