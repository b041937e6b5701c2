// Where the screen is shown in a window of any size, and which screen pixel each window
// pixel points at: whole factors where they fit, shrunk otherwise, centred, with a border.
#include "platform/display/ScreenFit.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace velmora;

namespace win {
void PrintTo(const POINT& point, std::ostream* out)
{
    *out << '(' << point.x << ", " << point.y << ')';
}
} // namespace win

namespace velmora {
void PrintTo(const PictureRect& rect, std::ostream* out)
{
    *out << rect.width << 'x' << rect.height << " at (" << rect.x << ", " << rect.y << ')';
}
} // namespace velmora

namespace {

struct Placement {
    int windowWidth, windowHeight;
    PictureRect expected;
};

void PrintTo(const Placement& placement, std::ostream* out)
{
    *out << "640x480 in " << placement.windowWidth << 'x' << placement.windowHeight;
}

class ScreenFitPicture : public testing::TestWithParam<Placement> {};

TEST_P(ScreenFitPicture, KeepsTheShapeAtTheLargestWholeFactorThatFitsCentred)
{
    EXPECT_EQ(ScreenFit(640, 480, GetParam().windowWidth, GetParam().windowHeight).Picture(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenFitPicture,
                         testing::Values(Placement{640, 480, {0, 0, 640, 480}}, Placement{1280, 960, {0, 0, 1280, 960}},
                                         Placement{1000, 700, {180, 110, 640, 480}},   // one, bordered
                                         Placement{1919, 1439, {319, 239, 1280, 960}}, // not quite three
                                         Placement{1920, 1080, {320, 60, 1280, 960}},  // maximised on 1080p
                                         Placement{1300, 2000, {10, 520, 1280, 960}},  // tall
                                         Placement{320, 240, {0, 0, 320, 240}},        // half, exactly
                                         Placement{400, 200, {67, 0, 266, 200}},       // shrunk, height limits
                                         Placement{300, 500, {0, 137, 300, 225}},      // shrunk, width limits
                                         Placement{639, 480, {0, 0, 639, 479}},        // a pixel short
                                         Placement{0, 0, {0, 0, 0, 0}}, Placement{1000, 0, {0, 0, 0, 0}}));

struct Pointing {
    int windowWidth, windowHeight;
    int x, y;
    std::optional<win::POINT> expected; // none on the border
};

void PrintTo(const Pointing& pointing, std::ostream* out)
{
    *out << '(' << pointing.x << ", " << pointing.y << ") in " << pointing.windowWidth << 'x' << pointing.windowHeight;
}

class ScreenFitPointer : public testing::TestWithParam<Pointing> {};

TEST_P(ScreenFitPointer, FindsThePixelShownThereAndNoneOnTheBorder)
{
    const Pointing& pointing = GetParam();
    ScreenFit fit(640, 480, pointing.windowWidth, pointing.windowHeight);
    EXPECT_EQ(fit.ToScreen(pointing.x, pointing.y), pointing.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ScreenFitPointer,
    testing::Values(Pointing{640, 480, 0, 0, win::POINT{0, 0}}, Pointing{640, 480, 639, 479, win::POINT{639, 479}},
                    Pointing{640, 480, 640, 0, std::nullopt},
                    // one to one inside a border of 180 across and 110 down
                    Pointing{1000, 700, 180, 110, win::POINT{0, 0}},
                    Pointing{1000, 700, 819, 589, win::POINT{639, 479}},
                    Pointing{1000, 700, 500, 300, win::POINT{320, 190}}, Pointing{1000, 700, 179, 300, std::nullopt},
                    Pointing{1000, 700, 820, 300, std::nullopt}, Pointing{1000, 700, 500, 109, std::nullopt},
                    Pointing{1000, 700, 500, 590, std::nullopt}, Pointing{1000, 700, -1, -1, std::nullopt},
                    // each screen pixel two by two
                    Pointing{1920, 1080, 320, 60, win::POINT{0, 0}}, Pointing{1920, 1080, 321, 61, win::POINT{0, 0}},
                    Pointing{1920, 1080, 322, 62, win::POINT{1, 1}},
                    Pointing{1920, 1080, 1599, 1019, win::POINT{639, 479}},
                    Pointing{1920, 1080, 1600, 1019, std::nullopt}, Pointing{1920, 1080, 319, 500, std::nullopt},
                    // shrunk to 266 x 200: the screen pixel under each window pixel's centre
                    Pointing{400, 200, 67, 0, win::POINT{1, 1}}, Pointing{400, 200, 332, 199, win::POINT{638, 478}},
                    Pointing{400, 200, 200, 100, win::POINT{321, 241}}, Pointing{400, 200, 66, 100, std::nullopt},
                    Pointing{400, 200, 333, 100, std::nullopt},
                    // halved
                    Pointing{320, 240, 0, 0, win::POINT{1, 1}}, Pointing{320, 240, 319, 239, win::POINT{639, 479}},
                    Pointing{0, 0, 0, 0, std::nullopt}));

TEST(ScreenFitPointer, HoldsAPointOnTheBorderToTheNearestEdgeOfTheScreen)
{
    ScreenFit fit(640, 480, 1000, 700); // the picture at (180, 110)
    EXPECT_EQ(fit.NearestOnScreen(0, 0), (win::POINT{0, 0}));
    EXPECT_EQ(fit.NearestOnScreen(999, 699), (win::POINT{639, 479}));
    EXPECT_EQ(fit.NearestOnScreen(500, 20), (win::POINT{320, 0}));
    EXPECT_EQ(fit.NearestOnScreen(900, 300), (win::POINT{639, 190}));
    EXPECT_EQ(fit.NearestOnScreen(500, 300), (win::POINT{320, 190})); // inside, as ToScreen
    EXPECT_EQ(ScreenFit(640, 480, 0, 0).NearestOnScreen(10, 10), (win::POINT{0, 0}));
}

struct Desktop {
    int desktopWidth, desktopHeight;
    WindowFrame frame;
    int expected;
};

void PrintTo(const Desktop& desktop, std::ostream* out)
{
    *out << "640x480 on " << desktop.desktopWidth << 'x' << desktop.desktopHeight << " with a frame of "
         << desktop.frame.top << ", " << desktop.frame.left << ", " << desktop.frame.bottom << ", "
         << desktop.frame.right;
}

class ScreenFitScale : public testing::TestWithParam<Desktop> {};

TEST_P(ScreenFitScale, IsTheLargestWholeFactorThatFitsWithTheFrame)
{
    const Desktop& desktop = GetParam();
    EXPECT_EQ(FittingScale(640, 480, desktop.desktopWidth, desktop.desktopHeight, desktop.frame), desktop.expected);
}

INSTANTIATE_TEST_SUITE_P(Frames, ScreenFitScale,
                         testing::Values(Desktop{1920, 1440, {0, 0, 0, 0}, 3},    // no window manager
                                         Desktop{1920, 1440, {37, 0, 0, 0}, 2},   // a title bar
                                         Desktop{1940, 1478, {30, 10, 8, 10}, 3}, // exactly, with the frame
                                         Desktop{1939, 1478, {30, 10, 8, 10}, 2}, // a pixel too narrow
                                         Desktop{1940, 1477, {30, 10, 8, 10}, 2}, // a pixel too low
                                         Desktop{1920, 1053, {27, 0, 0, 0}, 2},   // 1080p less a panel
                                         Desktop{600, 400, {30, 2, 2, 2}, 1}));   // never below one

} // namespace
