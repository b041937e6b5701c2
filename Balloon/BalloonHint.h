// The component through which a form edits and streams the balloon settings. It keeps
// nothing of its own: every TBalloonHint reads and writes the unit-wide BalloonSettings,
// and Active is whether the application's hint window class is the balloon's.
#pragma once

#include "Balloon/BalloonSettings.h"
#include "toolkit/core/Component.h"

#include <cstdint>

namespace velmora {

class TBalloonHint : public TComponent {
public:
    // Puts Shape back to bsRoundRect; the other settings keep what they hold.
    explicit TBalloonHint(TComponent* owner);

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();
    // Active, MaxWidth, Position, ShadowDepth, Shape, after the component's own.
    const PropertyList& PublishedProperties() const override;

    // True exactly when the application's hint window class is TBalloonHintWindow
    // itself (a class derived from it reads false).
    bool Active() const;
    // Switches the hint window class when the value differs; writing the value it reads
    // leaves the application's hint window alone.
    void SetActive(bool active);

    std::int16_t MaxWidth() const { return BalloonSettings.MaxWidth; }
    // Capped at the screen width; then EffectiveMaxWidth follows, which it does only here.
    void SetMaxWidth(std::int16_t maxWidth);

    // Stored as given, without a range check; a balloon that shows keeps its looks until
    // it is shown or painted again.
    TBalloonPosition Position() const { return BalloonSettings.Position; }
    void SetPosition(TBalloonPosition position) { BalloonSettings.Position = position; }
    TShadowDepth ShadowDepth() const { return BalloonSettings.ShadowDepth; }
    void SetShadowDepth(TShadowDepth depth) { BalloonSettings.ShadowDepth = depth; }
    TBalloonShape Shape() const { return BalloonSettings.Shape; }
    void SetShape(TBalloonShape shape) { BalloonSettings.Shape = shape; }
};

} // namespace velmora
