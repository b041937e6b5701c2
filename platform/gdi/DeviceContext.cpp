// Device context state, coordinates and clipping; the drawing operations are in
// DeviceContextDrawing.cpp and the text operations in DeviceContextText.cpp.
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <climits>

namespace velmora {

using win::POINT;
using win::RECT;

namespace {

// Coordinates are pinned to this range after each transformation, so that arithmetic
// on them cannot overflow; Windows itself draws in 16 bits.
constexpr std::int64_t CoordinateLimit = std::int64_t{1} << 24;

int Pin(std::int64_t value)
{
    return static_cast<int>(std::clamp(value, -CoordinateLimit, CoordinateLimit));
}

} // namespace

DeviceContext::DeviceContext(Kind kind, Selected<Bitmap> bitmap, const Attributes& defaults)
    : kind_(kind), bitmap_(std::move(bitmap)), state_(defaults)
{}

void DeviceContext::SetTarget(Selected<Bitmap> bitmap)
{
    bitmap_ = std::move(bitmap);
    ClipChanged();
}

void DeviceContext::ResetState(const Attributes& defaults)
{
    state_ = defaults;
    saved_.clear();
    ClipChanged();
}

int DeviceContext::Save()
{
    saved_.push_back(state_);
    return static_cast<int>(saved_.size());
}

// A positive level names a state that Save returned; a negative one counts back from
// the most recent.
bool DeviceContext::Restore(int level)
{
    const int count = static_cast<int>(saved_.size());
    const int target = level < 0 ? count + level + 1 : level;
    if (target < 1 || target > count)
        return false;
    state_ = saved_[static_cast<std::size_t>(target - 1)];
    saved_.resize(static_cast<std::size_t>(target - 1));
    ClipChanged();
    return true;
}

void DeviceContext::SetDeviceOrigin(POINT origin)
{
    deviceOrigin_ = origin;
    ClipChanged();
}

void DeviceContext::SetSystemClip(std::optional<Region> region)
{
    systemClip_ = std::move(region);
    ClipChanged();
}

POINT DeviceContext::ToDevice(POINT logical) const
{
    return POINT{Pin(std::int64_t{logical.x} - state_.windowOrigin.x + state_.viewportOrigin.x),
                 Pin(std::int64_t{logical.y} - state_.windowOrigin.y + state_.viewportOrigin.y)};
}

POINT DeviceContext::ToLogical(POINT device) const
{
    return POINT{Pin(std::int64_t{device.x} - state_.viewportOrigin.x + state_.windowOrigin.x),
                 Pin(std::int64_t{device.y} - state_.viewportOrigin.y + state_.windowOrigin.y)};
}

RECT DeviceContext::ToDevice(const RECT& logical) const
{
    const POINT topLeft = ToDevice(POINT{logical.left, logical.top});
    const POINT bottomRight = ToDevice(POINT{logical.right, logical.bottom});
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

POINT DeviceContext::ToSurface(POINT logical) const
{
    const POINT device = ToDevice(logical);
    return POINT{Pin(std::int64_t{device.x} + deviceOrigin_.x), Pin(std::int64_t{device.y} + deviceOrigin_.y)};
}

RECT DeviceContext::ToSurface(const RECT& logical) const
{
    const POINT topLeft = ToSurface(POINT{logical.left, logical.top});
    const POINT bottomRight = ToSurface(POINT{logical.right, logical.bottom});
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

POINT DeviceContext::SurfaceBrushOrigin() const
{
    return POINT{Pin(std::int64_t{state_.brushOrigin.x} + deviceOrigin_.x),
                 Pin(std::int64_t{state_.brushOrigin.y} + deviceOrigin_.y)};
}

const std::vector<RECT>& DeviceContext::EffectiveClip()
{
    if (clipValid_)
        return clip_;
    const RECT bounds{0, 0, bitmap_.object->Width(), bitmap_.object->Height()};
    Region region = systemClip_ ? *systemClip_ : Region(bounds);
    region.Intersect(bounds);
    if (state_.clip) {
        Region program = *state_.clip;
        program.Offset(deviceOrigin_.x, deviceOrigin_.y);
        region.Intersect(program);
    }
    if (textClip_) {
        win::RECT text = *textClip_;
        win::OffsetRect(&text, deviceOrigin_.x, deviceOrigin_.y);
        region.Intersect(text);
    }
    clip_ = region.Rects();
    clipValid_ = true;
    return clip_;
}

RECT DeviceContext::ClipBounds()
{
    RECT bounds{};
    for (const RECT& rect : EffectiveClip())
        win::UnionRect(&bounds, &bounds, &rect);
    return bounds;
}

int DeviceContext::ClipBox(RECT* box)
{
    const RECT bounds = ClipBounds();
    const std::vector<RECT>& clip = EffectiveClip();
    if (box) {
        const POINT topLeft = ToLogical(POINT{bounds.left - deviceOrigin_.x, bounds.top - deviceOrigin_.y});
        const POINT bottomRight = ToLogical(POINT{bounds.right - deviceOrigin_.x, bounds.bottom - deviceOrigin_.y});
        *box = clip.empty() ? RECT{} : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
    if (clip.empty())
        return win::NULLREGION;
    return clip.size() == 1 ? win::SIMPLEREGION : win::COMPLEXREGION;
}

bool DeviceContext::IsVisible(POINT logical)
{
    const POINT point = ToSurface(logical);
    const std::vector<RECT>& clip = EffectiveClip();
    return std::any_of(clip.begin(), clip.end(), [&](const RECT& rect) { return win::PtInRect(&rect, point); });
}

} // namespace velmora
