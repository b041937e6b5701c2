// How big a balloon is for its text and where it opens beside the mouse pointer,
// flipping to the other side where the screen's edge leaves no room.
#pragma once

#include "Balloon/BalloonSettings.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Geometry.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace velmora {

// A hint's text is measured, and shown, up to this many characters.
inline constexpr std::size_t BalloonTextLimit = 255;

// The rectangle that DrawText with DT_CALCRECT gives the text for (0, 0)-(width, 0): the
// right edge is the line's width for one line and stays `width` for several; the bottom
// is the height of all lines.
using BalloonTextMeasure = std::function<win::RECT(int width)>;

// Measures with DrawText (DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX) in the font selected
// into dc, the text cut to BalloonTextLimit characters.
BalloonTextMeasure MeasureWithDrawText(win::HDC dc, std::string_view text);

// The window's size: the text measured in the width limit less the horizontal margin
// (shadowDepth + 35), the limit being the smaller of effectiveMaxWidth and the wider span
// between the pointer and a side of the screen; then the margins added, the width raised
// to at least 61. A limit below the margin measures in a negative width.
win::SIZE BalloonSize(const BalloonTextMeasure& measure, win::POINT pointer, int screenWidth, int effectiveMaxWidth,
                      int shadowDepth);

// Offsets a rectangle whose top-left corner is (0, 0) so that it lies beside the pointer
// on the side `shown` names; bpBelowRight starts one pixel right of and below the
// pointer. A position past bpBelowRight leaves the rectangle where it is.
void PlaceBalloon(win::RECT& rect, win::POINT pointer, TBalloonPosition shown);

struct BalloonPlacement {
    TBalloonPosition shown;
    win::RECT rect;
    friend constexpr bool operator==(const BalloonPlacement&, const BalloonPlacement&) = default;
};

// Places a window of `window` size on the `wanted` side of the pointer, then turns each
// half of the position that would cross the screen's edge: a bottom past the screen goes
// above, a top above 0 goes below (winning when both hold), and the same across. When
// the position changed the window is placed once more, without a second test, so a
// window too big for either side stays partly off the screen.
BalloonPlacement ChooseBalloonPlacement(win::SIZE window, win::POINT pointer, win::SIZE screen,
                                        TBalloonPosition wanted);

} // namespace velmora
