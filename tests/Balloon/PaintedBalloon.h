// The fixture of the balloon's pixel tests: a 200 x 80 "window" holding a random
// backdrop from a printed seed, the shadow pattern, the hint font, and colours the
// backdrop never holds, so that every pixel tells what painted it. The frame colour is
// the system colour COLOR_WINDOWFRAME, set for the test to a colour of its own.
#pragma once

#include "Balloon/BalloonGeometry.h"
#include "Balloon/BalloonSettings.h"
#include "tests/Balloon/PixelCanvas.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace velmora::test {

inline constexpr int Width = 200;
inline constexpr int Height = 80;
inline constexpr win::ColorValue HintColor = 0x0080FFFF;
inline constexpr win::COLORREF Fill = win::RGB(255, 255, 128);
inline constexpr win::COLORREF FrameColor = win::RGB(128, 0, 64);
inline constexpr win::COLORREF TextInk = win::RGB(0, 96, 0);
inline constexpr win::COLORREF Black = win::RGB(0, 0, 0);
// The reach of a rounded corner: 20 x 20 ellipses.
inline constexpr int Corner = 10;

class PaintedBalloonTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Paint(const BalloonGeometry& geometry, std::string_view text, int shadowDepth, TBalloonShape shape);

    win::COLORREF At(int x, int y) const { return window_.At(x, y); }
    win::COLORREF Backdrop(int x, int y) const { return backdrop_[static_cast<std::size_t>(y * Width + x)]; }
    // Painted in one of the balloon's own colours, inside the boxes of the parts of the
    // balloon painted last; false outside the window.
    bool InBalloon(int x, int y) const;
    void DrawWithTextOut(PixelCanvas& canvas, std::string_view text, win::POINT topLeft) const;

    PixelCanvas window_{Width, Height};
    std::vector<win::COLORREF> backdrop_;
    win::HFONT font_{};

private:
    BalloonGeometry painted_{};
    unsigned seed_ = 0;
    win::COLORREF savedFrame_ = 0;
};

} // namespace velmora::test
