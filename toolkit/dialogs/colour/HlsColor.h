// Hue, luminosity and saturation as the colour dialog shows them: each on a scale of 0
// to 240 (hue 240 is hue 0 again, so the dialog shows 0 to 239), converted to and from
// RGB in whole numbers with rounding. A grey has no hue of its own; it is given 160.
#pragma once

#include "platform/gdi/Color.h"

namespace velmora {

inline constexpr int HlsMax = 240;
inline constexpr int HueMax = HlsMax - 1;
inline constexpr int UndefinedHue = HlsMax * 2 / 3;

struct HlsColor {
    int hue = 0;
    int lum = 0;
    int sat = 0;
    friend constexpr bool operator==(const HlsColor&, const HlsColor&) = default;
};

HlsColor RgbToHls(win::COLORREF color);
win::COLORREF HlsToRgb(HlsColor hls);

// A value on a scale of 0 to `from` moved to a scale of 0 to `to`, rounded: how the
// spectrum and the luminosity bar turn pixels into hue, saturation and luminosity and
// back. An empty scale (`from` 0 or less, a control too small) gives 0.
constexpr int ScaleRounded(int value, int from, int to)
{
    return from <= 0 ? 0 : (value * to + from / 2) / from;
}

} // namespace velmora
