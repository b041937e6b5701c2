// An icon as it shows on the screen: drawn once on black and once on white, a pixel that
// is the same on both is the icon's own, one that follows the background is transparent.
// Also finds where a drawn icon stands in a screenshot.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/WinUser.h"

#include <optional>

namespace velmora::testing {

class DrawnIcon {
public:
    // Drawn at (Margin, Margin) of a square canvas with that margin all round, so that a
    // picture larger than it claims shows in the margin.
    static constexpr int Margin = 4;
    static constexpr int Side = 32;
    static constexpr int Canvas = Side + 2 * Margin;

    explicit DrawnIcon(win::HICON icon)
        : overBlack_(Draw(icon, win::RGB(0, 0, 0))), overWhite_(Draw(icon, win::RGB(255, 255, 255)))
    {}

    // Canvas coordinates.
    bool Opaque(int x, int y) const { return overBlack_.At(x, y) == overWhite_.At(x, y); }
    Pixel At(int x, int y) const { return overBlack_.At(x, y); }

    // The top left corner of the first place in the screen where every opaque pixel of
    // the icon's square is there.
    std::optional<win::POINT> FindIn(const Bitmap& screen) const
    {
        for (int top = 0; top + Side <= screen.Height(); ++top)
            for (int left = 0; left + Side <= screen.Width(); ++left)
                if (StandsAt(screen, left, top))
                    return win::POINT{left, top};
        return std::nullopt;
    }

private:
    static Bitmap Draw(win::HICON icon, win::COLORREF background)
    {
        win::HDC dc = win::CreateCompatibleDC(win::HDC{});
        win::HBITMAP canvas = win::CreateCompatibleBitmap(dc, Canvas, Canvas);
        win::HBITMAP previous = win::SelectObject(dc, canvas);
        win::HBRUSH brush = win::CreateSolidBrush(background);
        win::RECT all{0, 0, Canvas, Canvas};
        win::FillRect(dc, &all, brush);
        win::DeleteObject(brush);
        win::DrawIcon(dc, Margin, Margin, icon);
        Bitmap drawn(Canvas, Canvas);
        for (int y = 0; y < Canvas; ++y)
            for (int x = 0; x < Canvas; ++x)
                drawn.Set(x, y, PixelFromColor(win::GetPixel(dc, x, y)));
        win::SelectObject(dc, previous);
        win::DeleteObject(canvas);
        win::DeleteDC(dc);
        return drawn;
    }

    bool StandsAt(const Bitmap& screen, int left, int top) const
    {
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                if (Opaque(Margin + x, Margin + y) && screen.At(left + x, top + y) != At(Margin + x, Margin + y))
                    return false;
        return true;
    }

    Bitmap overBlack_;
    Bitmap overWhite_;
};

} // namespace velmora::testing
