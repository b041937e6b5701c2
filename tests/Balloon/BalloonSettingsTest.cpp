// The balloon settings' start values, the shadow pattern's pixels, the width limit derived
// from MaxWidth, and the split of a position into its halves.
#include "Balloon/BalloonSettings.h"
#include "tests/Balloon/PixelCanvas.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Checks the values derived from the balloon settings, the shadow bitmap and the position split by
// comparing them with results worked out by hand. The settings are one global object, so this
// fixture resets it after each test, and the width limit cases inherit that reset. The shadow and
// position tests don't use the fixture: the first kind creates and frees its own bitmaps, the
// second only computes.
class BalloonSettingsTest : public ::testing::Test {
protected:
    void TearDown() override { ResetBalloonSettings(); }
};

TEST_F(BalloonSettingsTest, StartValuesAreThoseOfTheUnitsInitialisation)
{
    // Each field gets a value that differs from its start value, so a reset that skipped one would
    // show up below.
    BalloonSettings = TBalloonSettings{bpBelowLeft, 3, bsRectangle, 250, 77};
    ResetBalloonSettings();
    EXPECT_EQ(BalloonSettings.Position, bpAboveRight);
    EXPECT_EQ(BalloonSettings.ShadowDepth, 8);
    EXPECT_EQ(BalloonSettings.Shape, bsRoundRect);
    EXPECT_EQ(BalloonSettings.MaxWidth, -4);
    EXPECT_EQ(BalloonSettings.EffectiveMaxWidth, 0);
}

struct WidthLimitCase {
    std::int16_t maxWidth;
    int screenWidth;
    std::int16_t effective;
};

class EffectiveMaxWidthTest : public BalloonSettingsTest, public ::testing::WithParamInterface<WidthLimitCase> {};

TEST_P(EffectiveMaxWidthTest, FollowsMaxWidth)
{
    const WidthLimitCase& limit = GetParam();
    BalloonSettings.MaxWidth = limit.maxWidth;
    // A negative MaxWidth divides the screen width by its magnitude, truncating: -3 on 640 gives
    // 213. Zero and positive values come through unchanged.
    UpdateEffectiveMaxWidth(limit.screenWidth);
    EXPECT_EQ(BalloonSettings.EffectiveMaxWidth, limit.effective);
    // The limit goes to a field of its own, so MaxWidth keeps the divisor for a later call with
    // another screen width.
    EXPECT_EQ(BalloonSettings.MaxWidth, limit.maxWidth);
}

// -32768 has no positive counterpart in 16 bits; the expected 0 is 640 / 32768 truncated.
INSTANTIATE_TEST_SUITE_P(WidthLimits, EffectiveMaxWidthTest,
                         ::testing::Values(WidthLimitCase{-4, 640, 160}, WidthLimitCase{-4, 800, 200},
                                           WidthLimitCase{-3, 640, 213}, WidthLimitCase{-1, 640, 640},
                                           WidthLimitCase{-4, 480, 120}, WidthLimitCase{-32768, 640, 0},
                                           WidthLimitCase{0, 640, 0}, WidthLimitCase{639, 640, 639},
                                           WidthLimitCase{640, 640, 640}));

TEST(ShadowPatternTest, IsACheckerboardBlackWhereXPlusYIsEven)
{
    const win::HBITMAP pattern = CreateShadowPattern();
    ASSERT_NE(pattern, win::HBITMAP{});
    win::BITMAP info;
    ASSERT_NE(win::GetObject(pattern, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 8);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // Eight pixels of 32 bits fill a row without padding, so y * 8 + x finds a pixel. Pixel (3, 2)
    // is entry 19, and its odd sum 5 makes it white.
    const auto* bits = static_cast<const std::uint32_t*>(info.bmBits);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(bits[y * 8 + x], (x + y) % 2 == 0 ? 0x000000u : 0xFFFFFFu) << "pixel " << x << ", " << y;
    }
    win::DeleteObject(pattern);
}

TEST(ShadowPatternTest, FreeingDeletesTheBitmapAndForgetsIt)
{
    ShadowPattern = CreateShadowPattern();
    // The handle is copied because freeing clears the global, and the check on the deleted bitmap
    // still needs it.
    const win::HBITMAP created = ShadowPattern;
    FreeShadowPattern();
    EXPECT_EQ(ShadowPattern, win::HBITMAP{});
    EXPECT_EQ(win::GetObject(created, 0, nullptr), 0);
    // Freeing again with an empty handle must leave it empty.
    FreeShadowPattern();
    EXPECT_EQ(ShadowPattern, win::HBITMAP{});
}

struct HalvesCase {
    TBalloonPosition position;
    BalloonHalves halves;
};

class PositionHalvesTest : public ::testing::TestWithParam<HalvesCase> {};

TEST_P(PositionHalvesTest, SplitAndJoinAgree)
{
    const HalvesCase& split = GetParam();
    EXPECT_EQ(SplitPosition(split.position), split.halves);
    EXPECT_EQ(JoinPosition(split.halves.vertical, split.halves.horizontal), split.position);
}

// The vertical half is the value divided by 2 and the horizontal half is the remainder. Values
// beyond the four names split the same way: 5 gives 2 and 1, and joins back as 2 * 2 + 1.
INSTANTIATE_TEST_SUITE_P(Positions, PositionHalvesTest,
                         ::testing::Values(HalvesCase{bpAboveLeft, {0, 0}}, HalvesCase{bpAboveRight, {0, 1}},
                                           HalvesCase{bpBelowLeft, {1, 0}}, HalvesCase{bpBelowRight, {1, 1}},
                                           HalvesCase{static_cast<TBalloonPosition>(5), {2, 1}},
                                           HalvesCase{static_cast<TBalloonPosition>(255), {127, 1}}));

} // namespace
} // namespace velmora::test
