// One silhouette of a balloon: body, tail and join strip in one fill and one frame
// colour. Painting draws it three times: twice in black for the shadow's mask, once in
// the balloon's own colours.
#pragma once

#include "Balloon/BalloonSettings.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Geometry.h"

#include <array>

namespace velmora {

// Moves the parts by (offset, offset) when offset is above 0, outlines and fills the
// body (corners rounded by 20 x 20 ellipses for bsRoundRect, square for any other shape)
// and the tail, then fills the join strip without outline. The DC's pen and brush are
// put back. Throws std::runtime_error when a pen, brush or drawing step fails.
void DrawBalloonShape(win::HDC dc, win::RECT body, win::RECT join, std::array<win::POINT, 3> tail, int offset,
                      win::COLORREF fill, win::COLORREF frame, TBalloonShape shape);

} // namespace velmora
