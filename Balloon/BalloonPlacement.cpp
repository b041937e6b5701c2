// Sizing a balloon to its text and placing it beside the pointer.
#include "Balloon/BalloonPlacement.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <string>

namespace velmora {
namespace {

constexpr int HorizontalMargin = 35;
constexpr int VerticalMargin = 40;
constexpr int MinimumWidth = 61;

// The offset that brings (0, 0)-(width, height) beside the pointer, by position.
win::POINT PlacementOffset(win::POINT pointer, int width, int height, TBalloonPosition shown)
{
    switch (shown) {
    case bpAboveLeft:
        return {pointer.x - width, pointer.y - height};
    case bpAboveRight:
        return {pointer.x, pointer.y - height};
    case bpBelowLeft:
        return {pointer.x - width, pointer.y};
    case bpBelowRight:
        return {pointer.x + 1, pointer.y + 1};
    }
    return {0, 0};
}

// One half of the position, tested against one axis of the screen: past the far edge
// turns it to the near side (0), before the near edge to the far side (1), the latter
// winning.
int FlippedHalf(int half, int start, int extent, int screenExtent)
{
    if (start + extent > screenExtent)
        half = 0;
    if (start < 0)
        half = 1;
    return half;
}

} // namespace

BalloonTextMeasure MeasureWithDrawText(win::HDC dc, std::string_view text)
{
    return [dc, shown = std::string(text.substr(0, BalloonTextLimit))](int width) {
        win::RECT bounds{0, 0, width, 0};
        win::DrawText(dc, shown, &bounds, win::DT_CALCRECT | win::DT_WORDBREAK | win::DT_NOPREFIX);
        return bounds;
    };
}

win::SIZE BalloonSize(const BalloonTextMeasure& measure, win::POINT pointer, int screenWidth, int effectiveMaxWidth,
                      int shadowDepth)
{
    const int margin = shadowDepth + HorizontalMargin;
    const int room = std::max(pointer.x, screenWidth - pointer.x);
    const int limit = std::min(effectiveMaxWidth, room);
    const win::RECT measured = measure(limit - margin);
    return win::SIZE{std::max(measured.right + margin, MinimumWidth), measured.bottom + shadowDepth + VerticalMargin};
}

void PlaceBalloon(win::RECT& rect, win::POINT pointer, TBalloonPosition shown)
{
    const win::POINT offset = PlacementOffset(pointer, rect.right - rect.left, rect.bottom - rect.top, shown);
    win::OffsetRect(&rect, offset.x, offset.y);
}

BalloonPlacement ChooseBalloonPlacement(win::SIZE window, win::POINT pointer, win::SIZE screen, TBalloonPosition wanted)
{
    const win::RECT client{0, 0, window.cx, window.cy};
    win::RECT rect = client;
    PlaceBalloon(rect, pointer, wanted);
    const BalloonHalves halves = SplitPosition(wanted);
    const TBalloonPosition shown = JoinPosition(FlippedHalf(halves.vertical, rect.top, window.cy, screen.cy),
                                                FlippedHalf(halves.horizontal, rect.left, window.cx, screen.cx));
    if (shown != wanted) {
        rect = client;
        PlaceBalloon(rect, pointer, shown);
    }
    return BalloonPlacement{shown, rect};
}

} // namespace velmora
