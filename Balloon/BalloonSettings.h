// The balloon hints' process-wide settings, the 8 x 8 pattern that dithers every
// balloon's shadow, and the rule by which a balloon position splits into a vertical and a
// horizontal half.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>

namespace velmora {

// On which side of the mouse pointer a balloon opens. Value div 2 is the vertical half
// (0 above the pointer, 1 below), value mod 2 the horizontal half (0 left, 1 right). The
// writers store any byte, so code that reads a position must cope with values past 3.
enum TBalloonPosition : std::uint8_t { bpAboveLeft = 0, bpAboveRight = 1, bpBelowLeft = 2, bpBelowRight = 3 };

enum TBalloonShape : std::uint8_t { bsRoundRect = 0, bsRectangle = 1 };

// Shadow offset in pixels, 0 to 16 by design; nothing enforces the range.
using TShadowDepth = std::int8_t;

struct TBalloonSettings {
    TBalloonPosition Position;
    TShadowDepth ShadowDepth;
    TBalloonShape Shape;
    // Pixels when 0 or more; -N means one N-th of the screen width.
    std::int16_t MaxWidth;
    // The width limit in pixels that sizing uses, derived from MaxWidth only when
    // MaxWidth is written through the component.
    std::int16_t EffectiveMaxWidth;
};

inline constexpr TBalloonSettings BalloonStartSettings{bpAboveRight, 8, bsRoundRect, -4, 0};

extern TBalloonSettings BalloonSettings;

// Owned by the unit from its initialisation to its exit procedure; null outside that time.
extern win::HBITMAP ShadowPattern;

// Puts every setting back to its start value. The unit's initialisation leaves
// EffectiveMaxWidth to the value it had at load, which is 0; resetting it too keeps that
// true when the library is started again in the same process.
void ResetBalloonSettings();

// A new 8 x 8 bitmap in the display's format, black where x + y is even and white where
// it is odd. The caller owns it. Throws std::runtime_error when a graphics object cannot
// be created.
win::HBITMAP CreateShadowPattern();

// Deletes ShadowPattern and sets it to null; nothing happens when it is null already.
void FreeShadowPattern();

// EffectiveMaxWidth := screenWidth div |MaxWidth| for a negative MaxWidth, else MaxWidth.
void UpdateEffectiveMaxWidth(int screenWidth);

struct BalloonHalves {
    int vertical;   // 0 above the pointer, 1 below
    int horizontal; // 0 left of the pointer, 1 right
    friend constexpr bool operator==(const BalloonHalves&, const BalloonHalves&) = default;
};

constexpr BalloonHalves SplitPosition(TBalloonPosition position)
{
    return {position / 2, position % 2};
}

constexpr TBalloonPosition JoinPosition(int vertical, int horizontal)
{
    return static_cast<TBalloonPosition>(2 * vertical + horizontal);
}

} // namespace velmora
