// Where a balloon's own pixels may lie: inside the boxes of its body, its tail and its
// join strip. A pixel in the balloon's colours anywhere else was painted by mistake.
#pragma once

#include "Balloon/BalloonGeometry.h"

#include <algorithm>

namespace velmora::test {

inline bool InSilhouetteBoxes(const BalloonGeometry& geometry, win::POINT point)
{
    const win::POINT tip = geometry.TailPoints[0];
    win::RECT tail{tip.x, tip.y, tip.x + 1, tip.y + 1};
    for (const win::POINT& corner : geometry.TailPoints)
        tail = win::RECT{std::min(tail.left, corner.x), std::min(tail.top, corner.y),
                         std::max(tail.right, corner.x + 1), std::max(tail.bottom, corner.y + 1)};
    return win::PtInRect(&geometry.BodyRect, point) || win::PtInRect(&tail, point) ||
           win::PtInRect(&geometry.JoinRect, point);
}

} // namespace velmora::test
