// The balloon's layout, one table row a position.
#include "Balloon/BalloonGeometry.h"

namespace velmora {
namespace {

using win::POINT;
using win::RECT;

constexpr int TailWidth = 15;
constexpr int TailHeight = 19;
constexpr int TextInset = 10;

// Tail and join strip for a body already moved into place; w and h are the window's
// size less the shadow depth, so that "above" tips land on the shadow's inner corner.
struct TailLayout {
    POINT bodyOffset;
    std::array<POINT, 3> (*tail)(int w, int h);
    RECT (*join)(const RECT& body, const std::array<POINT, 3>& tail);
};

constexpr std::array<TailLayout, 4> Layouts{{
    {{0, 0},
     [](int w, int h) {
         return std::array<POINT, 3>{{{w, h}, {w - 21, h - 20}, {w - 41, h - 20}}};
     },
     [](const RECT& body, const std::array<POINT, 3>& tail) {
         return RECT{tail[2].x + 2, body.bottom - 1, tail[1].x - 1, body.bottom + 1};
     }},
    {{TailWidth, 0},
     [](int, int h) {
         return std::array<POINT, 3>{{{0, h}, {21, h - 20}, {41, h - 20}}};
     },
     [](const RECT& body, const std::array<POINT, 3>& tail) {
         return RECT{tail[1].x + 1, body.bottom - 1, tail[2].x - 1, body.bottom + 1};
     }},
    {{0, TailHeight},
     [](int w, int) {
         return std::array<POINT, 3>{{{w, 0}, {w - 21, 19}, {w - 41, 19}}};
     },
     [](const RECT& body, const std::array<POINT, 3>& tail) {
         return RECT{tail[2].x + 2, body.top, tail[1].x - 1, body.top + 2};
     }},
    {{TailWidth, TailHeight},
     [](int, int) {
         return std::array<POINT, 3>{{{0, 0}, {21, 19}, {41, 19}}};
     },
     [](const RECT& body, const std::array<POINT, 3>& tail) {
         return RECT{tail[1].x + 1, body.top, tail[2].x - 1, body.top + 2};
     }},
}};

} // namespace

BalloonGeometry CalcBalloonGeometry(int width, int height, TBalloonPosition shown, int shadowDepth)
{
    BalloonGeometry geometry{};
    geometry.BodyRect = RECT{0, 0, width - shadowDepth - TailWidth, height - shadowDepth - TailHeight};
    if (shown < Layouts.size()) {
        const TailLayout& layout = Layouts[shown];
        win::OffsetRect(&geometry.BodyRect, layout.bodyOffset.x, layout.bodyOffset.y);
        geometry.TailPoints = layout.tail(width - shadowDepth, height - shadowDepth);
        geometry.JoinRect = layout.join(geometry.BodyRect, geometry.TailPoints);
    }
    const RECT& body = geometry.BodyRect;
    geometry.TextRect =
        RECT{body.left + TextInset, body.top + TextInset, body.right - TextInset, body.bottom - TextInset};
    return geometry;
}

} // namespace velmora
