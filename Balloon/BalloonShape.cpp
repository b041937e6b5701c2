// Drawing a balloon's silhouette.
#include "Balloon/BalloonShape.h"

#include "Balloon/DrawingStep.h"
#include "Balloon/ScopedSelection.h"
#include "platform/gdi/Gdi.h"

namespace velmora {
namespace {

constexpr int CornerEllipse = 20;

void DrawBody(win::HDC dc, const win::RECT& body, TBalloonShape shape)
{
    if (shape == bsRoundRect) {
        RequireDrawn(win::RoundRect(dc, body.left, body.top, body.right, body.bottom, CornerEllipse, CornerEllipse),
                     "the rounded body");
    } else {
        RequireDrawn(win::Rectangle(dc, body.left, body.top, body.right, body.bottom), "the body");
    }
}

} // namespace

void DrawBalloonShape(win::HDC dc, win::RECT body, win::RECT join, std::array<win::POINT, 3> tail, int offset,
                      win::COLORREF fill, win::COLORREF frame, TBalloonShape shape)
{
    if (offset > 0) {
        win::OffsetRect(&body, offset, offset);
        win::OffsetRect(&join, offset, offset);
        for (win::POINT& point : tail) {
            point.x += offset;
            point.y += offset;
        }
    }
    const ScopedSelection brush(dc, win::CreateSolidBrush(fill), SelectionOwnership::Owned, "fill brush");
    {
        const ScopedSelection pen(dc, win::CreatePen(win::PS_SOLID, 1, frame), SelectionOwnership::Owned, "frame pen");
        DrawBody(dc, body, shape);
        RequireDrawn(win::Polygon(dc, tail.data(), static_cast<int>(tail.size())), "the tail");
    }
    const ScopedSelection noPen(dc, win::GetStockPen(win::NULL_PEN), SelectionOwnership::Borrowed, "null pen");
    RequireDrawn(win::Rectangle(dc, join.left, join.top, join.right, join.bottom), "the join strip");
}

} // namespace velmora
