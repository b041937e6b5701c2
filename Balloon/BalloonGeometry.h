// Where the parts of a balloon lie inside its window: the body, the tail that points at
// the mouse pointer, the strip that joins them, and the text's rectangle.
#pragma once

#include "Balloon/BalloonSettings.h"
#include "platform/gdi/Geometry.h"

#include <array>

namespace velmora {

struct BalloonGeometry {
    win::RECT BodyRect;
    // [0] the tip; [1] and [2] the corners of the base, on the body's border line.
    std::array<win::POINT, 3> TailPoints;
    // Two rows over the body's border between the base corners; filled without outline,
    // it erases the border there so that tail and body read as one outline.
    win::RECT JoinRect;
    // BodyRect inset by 10 pixels on every side.
    win::RECT TextRect;
    friend constexpr bool operator==(const BalloonGeometry&, const BalloonGeometry&) = default;
};

// For a window of width x height pixels shown in `shown`. The body leaves 15 pixels
// across and 19 down for the tail and shadowDepth in both directions for the shadow. A
// position past bpBelowRight gets the body in the top-left corner and no tail: all
// three tail points and the join strip collapse onto the origin.
BalloonGeometry CalcBalloonGeometry(int width, int height, TBalloonPosition shown, int shadowDepth);

} // namespace velmora
