// Where the virtual screen appears in a window of any size, and which screen pixel lies
// under a point of the window. The picture keeps the screen's shape: it is shown at the
// largest whole factor that fits, or shrunk to fit when not even one does, centred, with
// the rest of the window left to a border around it. Showing and pointing share this
// one transform, so a click lands on the pixel it is seen on.
#pragma once

#include "platform/gdi/Geometry.h"

#include <optional>

namespace velmora {

// The largest whole factor the screen is ever shown at, whatever the desktop.
inline constexpr int MaximumScale = 16;

// The host's frame around a window: title bar and borders, in desktop pixels.
struct WindowFrame {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// What a window manager's frame is assumed to take when the host cannot tell.
inline constexpr WindowFrame AssumedFrame{40, 8, 8, 8};

// The largest whole factor at which a screen fits the usable desktop together with the
// window's frame; from 1 to MaximumScale.
int FittingScale(int screenWidth, int screenHeight, int desktopWidth, int desktopHeight,
                 const WindowFrame& frame = AssumedFrame);

struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

class ScreenFit {
public:
    ScreenFit(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

    // Where the picture lies in the window; empty when the window has no area.
    const PictureRect& Picture() const { return picture_; }

    // The screen pixel shown at a window pixel; none on the border around the picture.
    std::optional<win::POINT> ToScreen(int x, int y) const;

    // The screen pixel shown nearest a window pixel: the edge of the screen for a point on
    // the border, so that a drag carried out of the picture still ends on the screen.
    win::POINT NearestOnScreen(int x, int y) const;

private:
    int screenWidth_;
    int screenHeight_;
    PictureRect picture_;
};

} // namespace velmora
