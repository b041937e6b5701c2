// The balloon settings' storage, the shadow pattern and the width limit.
#include "Balloon/BalloonSettings.h"

#include "Balloon/WorkBitmap.h"
#include "platform/gdi/Gdi.h"

#include <cstdlib>
#include <stdexcept>

namespace velmora {

TBalloonSettings BalloonSettings = BalloonStartSettings;
win::HBITMAP ShadowPattern{};

void ResetBalloonSettings()
{
    BalloonSettings = BalloonStartSettings;
}

win::HBITMAP CreateShadowPattern()
{
    constexpr int Size = 8;
    WorkBitmap pattern(win::HDC{}, Size, Size);
    const win::HBRUSH white = win::CreateSolidBrush(win::RGB(255, 255, 255));
    if (white == win::HBRUSH{})
        throw std::runtime_error("The brush for the balloon shadow's pattern cannot be created");
    const win::RECT all{0, 0, Size, Size};
    win::FillRect(pattern.Dc(), &all, white);
    win::DeleteObject(white);
    for (int i = 0; i < Size * Size; i += 2) {
        const int y = i / Size;
        const int x = i % Size + (y % 2 == 1 ? 1 : 0);
        win::SetPixel(pattern.Dc(), x, y, win::RGB(0, 0, 0));
    }
    return pattern.Release();
}

void FreeShadowPattern()
{
    if (ShadowPattern == win::HBITMAP{})
        return;
    win::DeleteObject(ShadowPattern);
    ShadowPattern = win::HBITMAP{};
}

void UpdateEffectiveMaxWidth(int screenWidth)
{
    const int limit =
        BalloonSettings.MaxWidth < 0 ? screenWidth / std::abs(int{BalloonSettings.MaxWidth}) : BalloonSettings.MaxWidth;
    BalloonSettings.EffectiveMaxWidth = static_cast<std::int16_t>(limit);
}

} // namespace velmora
