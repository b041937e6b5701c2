// The conversions between RGB and HLS in whole numbers: luminosity is the middle of the
// largest and smallest component, saturation their spread against the room there is,
// hue the angle on the colour wheel in sixths.
#include "toolkit/dialogs/colour/HlsColor.h"

#include <algorithm>

namespace velmora {
namespace {

constexpr int RgbMax = 255;

// One component from the two magic values of the conversion and a hue offset.
int HueToComponent(int low, int high, int hue)
{
    if (hue < 0)
        hue += HlsMax;
    if (hue > HlsMax)
        hue -= HlsMax;
    if (hue < HlsMax / 6)
        return low + ((high - low) * hue + HlsMax / 12) / (HlsMax / 6);
    if (hue < HlsMax / 2)
        return high;
    if (hue < HlsMax * 2 / 3)
        return low + ((high - low) * (HlsMax * 2 / 3 - hue) + HlsMax / 12) / (HlsMax / 6);
    return low;
}

win::BYTE ToByte(int component)
{
    return static_cast<win::BYTE>(std::clamp((component * RgbMax + HlsMax / 2) / HlsMax, 0, RgbMax));
}

} // namespace

HlsColor RgbToHls(win::COLORREF color)
{
    const int red = win::GetRValue(color);
    const int green = win::GetGValue(color);
    const int blue = win::GetBValue(color);
    const int largest = std::max({red, green, blue});
    const int smallest = std::min({red, green, blue});
    HlsColor hls;
    hls.lum = ((largest + smallest) * HlsMax + RgbMax) / (2 * RgbMax);
    if (largest == smallest) {
        hls.hue = UndefinedHue;
        return hls;
    }
    const int spread = largest - smallest;
    const int sum = largest + smallest;
    if (hls.lum <= HlsMax / 2)
        hls.sat = (spread * HlsMax + sum / 2) / sum;
    else
        hls.sat = (spread * HlsMax + (2 * RgbMax - sum) / 2) / (2 * RgbMax - sum);
    auto delta = [&](int component) { return ((largest - component) * (HlsMax / 6) + spread / 2) / spread; };
    if (red == largest)
        hls.hue = delta(blue) - delta(green);
    else if (green == largest)
        hls.hue = HlsMax / 3 + delta(red) - delta(blue);
    else
        hls.hue = HlsMax * 2 / 3 + delta(green) - delta(red);
    if (hls.hue < 0)
        hls.hue += HlsMax;
    if (hls.hue >= HlsMax)
        hls.hue -= HlsMax;
    return hls;
}

win::COLORREF HlsToRgb(HlsColor hls)
{
    const int lum = std::clamp(hls.lum, 0, HlsMax);
    const int sat = std::clamp(hls.sat, 0, HlsMax);
    if (sat == 0) {
        win::BYTE grey = ToByte(lum);
        return win::RGB(grey, grey, grey);
    }
    int high = lum <= HlsMax / 2 ? (lum * (HlsMax + sat) + HlsMax / 2) / HlsMax
                                 : lum + sat - (lum * sat + HlsMax / 2) / HlsMax;
    int low = 2 * lum - high;
    return win::RGB(ToByte(HueToComponent(low, high, hls.hue + HlsMax / 3)), ToByte(HueToComponent(low, high, hls.hue)),
                    ToByte(HueToComponent(low, high, hls.hue - HlsMax / 3)));
}

} // namespace velmora
