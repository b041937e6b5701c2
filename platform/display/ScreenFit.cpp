// The picture's place in the window and its inverse for the pointer, in whole numbers
// so that every window pixel maps to exactly one screen pixel.
#include "platform/display/ScreenFit.h"

#include <algorithm>
#include <cstdint>

namespace velmora {
namespace {

// The screen coordinate shown at an offset into the picture: the one under the centre of
// the window pixel, which is the one a nearest-neighbour scaler draws there.
int ScreenCoordinate(int offset, int screenSide, int pictureSide)
{
    return static_cast<int>((std::int64_t{2} * offset + 1) * screenSide / (std::int64_t{2} * pictureSide));
}

PictureRect Place(int screenWidth, int screenHeight, int windowWidth, int windowHeight)
{
    if (screenWidth <= 0 || screenHeight <= 0 || windowWidth <= 0 || windowHeight <= 0)
        return {};
    int scale = std::min(windowWidth / screenWidth, windowHeight / screenHeight);
    int width = screenWidth * scale;
    int height = screenHeight * scale;
    if (scale == 0) {
        // Smaller than the screen: shrunk to the side that limits it, the other in proportion.
        bool widthLimits = std::int64_t{windowWidth} * screenHeight <= std::int64_t{windowHeight} * screenWidth;
        width = widthLimits ? windowWidth : static_cast<int>(std::int64_t{screenWidth} * windowHeight / screenHeight);
        height = widthLimits ? static_cast<int>(std::int64_t{screenHeight} * windowWidth / screenWidth) : windowHeight;
        width = std::max(width, 1);
        height = std::max(height, 1);
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

} // namespace

int FittingScale(int screenWidth, int screenHeight, int desktopWidth, int desktopHeight, const WindowFrame& frame)
{
    if (screenWidth <= 0 || screenHeight <= 0)
        return 1;
    int across = (desktopWidth - frame.left - frame.right) / screenWidth;
    int down = (desktopHeight - frame.top - frame.bottom) / screenHeight;
    return std::clamp(std::min(across, down), 1, MaximumScale);
}

ScreenFit::ScreenFit(int screenWidth, int screenHeight, int windowWidth, int windowHeight)
    : screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      picture_(Place(screenWidth, screenHeight, windowWidth, windowHeight))
{}

std::optional<win::POINT> ScreenFit::ToScreen(int x, int y) const
{
    if (x < picture_.x || y < picture_.y || x >= picture_.x + picture_.width || y >= picture_.y + picture_.height)
        return std::nullopt;
    return NearestOnScreen(x, y);
}

win::POINT ScreenFit::NearestOnScreen(int x, int y) const
{
    if (picture_.width == 0 || picture_.height == 0)
        return {0, 0};
    int across = std::clamp(x - picture_.x, 0, picture_.width - 1);
    int down = std::clamp(y - picture_.y, 0, picture_.height - 1);
    return {ScreenCoordinate(across, screenWidth_, picture_.width),
            ScreenCoordinate(down, screenHeight_, picture_.height)};
}

} // namespace velmora
