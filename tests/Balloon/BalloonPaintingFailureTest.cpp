// Painting when graphics objects run out: with every handle but a few taken, each step
// in turn fails to get its object; the failure must come as an exception, leave the
// window as it was and give every handle back.
#include "Balloon/BalloonPainting.h"
#include "tests/Balloon/PaintedBalloon.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora::test {
namespace {

// Holds every free graphics handle of the session, as regions, until it goes.
class HandleHog {
public:
    HandleHog() { TakeRest(); }
    ~HandleHog()
    {
        for (const win::HRGN region : held_)
            win::DeleteObject(region);
    }
    HandleHog(const HandleHog&) = delete;
    HandleHog& operator=(const HandleHog&) = delete;

    void GiveBack(int count)
    {
        for (int i = 0; i < count && !held_.empty(); ++i) {
            win::DeleteObject(held_.back());
            held_.pop_back();
        }
    }

    // How many handles were free.
    int TakeRest()
    {
        int taken = 0;
        for (win::HRGN region = win::CreateRectRgn(0, 0, 1, 1); region != win::HRGN{};
             region = win::CreateRectRgn(0, 0, 1, 1)) {
            held_.push_back(region);
            ++taken;
        }
        return taken;
    }

private:
    std::vector<win::HRGN> held_;
};

class BalloonPaintingFailureTest : public PaintedBalloonTest {};

TEST_F(BalloonPaintingFailureTest, EachFailingStepLeavesTheWindowAndReleasesEverything)
{
    const BalloonGeometry geometry = CalcBalloonGeometry(Width, Height, bpAboveRight, 8);
    Paint(geometry, "Tom & Jerry", 8, bsRoundRect);
    const std::vector<win::COLORREF> picture = window_.Snapshot();

    int failures = 0;
    for (int freeHandles = 0; freeHandles < 64; ++freeHandles) {
        SCOPED_TRACE(testing::Message() << freeHandles << " handles free");
        window_.Load(backdrop_);
        HandleHog hog;
        hog.GiveBack(freeHandles);
        try {
            Paint(geometry, "Tom & Jerry", 8, bsRoundRect);
        } catch (const std::runtime_error& failure) {
            ++failures;
            EXPECT_THAT(failure.what(), ::testing::HasSubstr("balloon"));
            EXPECT_TRUE(window_.Snapshot() == backdrop_) << "the window changed";
            EXPECT_EQ(hog.TakeRest(), freeHandles);
            continue;
        }
        EXPECT_TRUE(window_.Snapshot() == picture);
        EXPECT_EQ(hog.TakeRest(), freeHandles);
        break;
    }
    // Three DCs and three bitmaps at least before the first drawing.
    EXPECT_GE(failures, 6);
    EXPECT_LT(failures, 64) << "painting never succeeded";
}

TEST_F(BalloonPaintingFailureTest, ShadowWithoutItsPatternFailsButNoShadowNeedsNone)
{
    FreeShadowPattern();
    const BalloonGeometry withShadow = CalcBalloonGeometry(Width, Height, bpBelowLeft, 8);
    EXPECT_THROW(Paint(withShadow, "Tom & Jerry", 8, bsRoundRect), std::runtime_error);
    EXPECT_TRUE(window_.Snapshot() == backdrop_);
    EXPECT_NO_THROW(Paint(CalcBalloonGeometry(Width, Height, bpBelowLeft, 0), "Tom & Jerry", 0, bsRoundRect));
}

TEST_F(BalloonPaintingFailureTest, WindowTooLargeForAWorkBitmapFailsNamingItsSize)
{
    try {
        PaintBalloonPicture(window_.Dc(), 40000, 80, CalcBalloonGeometry(40000, 80, bpAboveLeft, 8), "", font_, TextInk,
                            HintColor, 8, bsRoundRect);
        ADD_FAILURE() << "painting did not fail";
    } catch (const std::runtime_error& failure) {
        EXPECT_THAT(failure.what(), ::testing::HasSubstr("40000 x 80"));
    }
    EXPECT_TRUE(window_.Snapshot() == backdrop_);
}

} // namespace
} // namespace velmora::test
