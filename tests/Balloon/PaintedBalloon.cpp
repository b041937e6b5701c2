// The balloon pixel tests' fixture.
#include "tests/Balloon/PaintedBalloon.h"

#include "Balloon/BalloonPainting.h"
#include "tests/Balloon/SilhouetteBoxes.h"

#include <iostream>
#include <string>

namespace velmora::test {

// Paints a balloon over a backdrop of random pixels and tells which pixels belong to it. Paint
// keeps the geometry it drew, and InBalloon tests against that, so Paint has to come first. SetUp
// changes the system's frame colour and the global shadow pattern, and TearDown undoes both, even
// when the font check stops the test before its body.
void PaintedBalloonTest::SetUp()
{
    seed_ = FreshSeed();
    RecordProperty("backdrop_seed", std::to_string(seed_));
    backdrop_ = RandomPixels(Width, Height, seed_, {Fill, FrameColor, TextInk, Black});
    window_.Load(backdrop_);
    savedFrame_ = win::GetSysColor(win::COLOR_WINDOWFRAME);
    const int index = win::COLOR_WINDOWFRAME;
    win::SetSysColors(1, &index, &FrameColor);
    ShadowPattern = CreateShadowPattern();
    font_ = CreateHintFont();
    ASSERT_NE(font_, win::HFONT{});
}

void PaintedBalloonTest::TearDown()
{
    if (HasFailure())
        std::cout << "The backdrop came from the seed " << seed_ << " (" << SeedVariable << "=" << seed_
                  << " repeats it).\n";
    win::DeleteObject(font_);
    FreeShadowPattern();
    const int index = win::COLOR_WINDOWFRAME;
    win::SetSysColors(1, &index, &savedFrame_);
}

void PaintedBalloonTest::Paint(const BalloonGeometry& geometry, std::string_view text, int shadowDepth,
                               TBalloonShape shape)
{
    painted_ = geometry;
    // No frame colour is passed: the frame gets its colour from the system setting that SetUp
    // replaced.
    PaintBalloonPicture(window_.Dc(), Width, Height, geometry, text, font_, TextInk, HintColor, shadowDepth, shape);
}

bool PaintedBalloonTest::InBalloon(int x, int y) const
{
    // The bounds are tested before the pixel is read, so a point such as (-3, 0) is simply not
    // balloon.
    if (x < 0 || y < 0 || x >= Width || y >= Height || !InSilhouetteBoxes(painted_, win::POINT{x, y}))
        return false;
    // The boxes also take in backdrop, as at a rounded corner, so the colour has to decide.
    const win::COLORREF color = At(x, y);
    return color == Fill || color == FrameColor || color == TextInk;
}

void PaintedBalloonTest::DrawWithTextOut(PixelCanvas& canvas, std::string_view text, win::POINT topLeft) const
{
    const win::HFONT previous = win::SelectObject(canvas.Dc(), font_);
    win::SetBkMode(canvas.Dc(), win::TRANSPARENT);
    win::SetTextColor(canvas.Dc(), TextInk);
    // The length is passed because a string_view need not end in a null character.
    win::TextOut(canvas.Dc(), topLeft.x, topLeft.y, text.data(), static_cast<int>(text.size()));
    win::SelectObject(canvas.Dc(), previous);
}

} // namespace velmora::test
