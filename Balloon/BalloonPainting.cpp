// The balloon's painting: capture, shadow, body, text, one copy to the window.
#include "Balloon/BalloonPainting.h"

#include "Balloon/BalloonShape.h"
#include "Balloon/DrawingStep.h"
#include "Balloon/ScopedSelection.h"
#include "Balloon/WorkBitmap.h"
#include "platform/gdi/Gdi.h"

namespace velmora {
namespace {

constexpr win::COLORREF Black = win::RGB(0, 0, 0);

struct WorkBitmaps {
    WorkBitmap backdrop;
    WorkBitmap shadowLayer;
    WorkBitmap shadowMask;
};

// Darkens the backdrop inside both silhouettes, at offset 0 and at the shadow depth;
// the balloon drawn afterwards covers the first, leaving the second's visible part as
// the shadow. Pixels are set to black rather than blended, so painting again over an
// earlier picture gives the same picture.
void AddShadow(const WorkBitmaps& work, int width, int height, const BalloonGeometry& geometry, int shadowDepth,
               TBalloonShape shape)
{
    const win::HDC layer = work.shadowLayer.Dc();
    const win::HDC mask = work.shadowMask.Dc();
    RequireDrawn(win::BitBlt(layer, 0, 0, width, height, work.backdrop.Dc(), 0, 0, win::SRCCOPY),
                 "copying the backdrop");
    {
        const ScopedSelection pattern(layer, win::CreatePatternBrush(ShadowPattern), SelectionOwnership::Owned,
                                      "shadow pattern brush");
        RequireDrawn(win::PatBlt(layer, 0, 0, width, height, ShadowDarkening), "darkening the shadow");
    }
    RequireDrawn(win::PatBlt(mask, 0, 0, width, height, win::WHITENESS), "clearing the shadow mask");
    for (const int offset : {0, shadowDepth})
        DrawBalloonShape(mask, geometry.BodyRect, geometry.JoinRect, geometry.TailPoints, offset, Black, Black, shape);
    RequireDrawn(win::BitBlt(layer, 0, 0, width, height, mask, 0, 0, win::SRCPAINT), "masking the shadow");
    RequireDrawn(win::BitBlt(work.backdrop.Dc(), 0, 0, width, height, layer, 0, 0, win::SRCAND),
                 "laying down the shadow");
}

void DrawBalloonText(win::HDC dc, const win::RECT& textRect, std::string_view text, win::HFONT font,
                     win::COLORREF textColor)
{
    const ScopedSelection selected(dc, font, SelectionOwnership::Borrowed, "font");
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, textColor);
    win::RECT bounds = textRect;
    const int drawnHeight = win::DrawText(dc, text, &bounds, win::DT_NOPREFIX | win::DT_WORDBREAK);
    RequireDrawn(text.empty() || drawnHeight > 0, "the text");
}

} // namespace

void PaintBalloonPicture(win::HDC window, int width, int height, const BalloonGeometry& geometry, std::string_view text,
                         win::HFONT font, win::COLORREF textColor, win::ColorValue fillColor, int shadowDepth,
                         TBalloonShape shape)
{
    const WorkBitmaps work{WorkBitmap(window, width, height), WorkBitmap(window, width, height),
                           WorkBitmap(window, width, height)};
    const win::HDC backdrop = work.backdrop.Dc();
    RequireDrawn(win::BitBlt(backdrop, 0, 0, width, height, window, 0, 0, win::SRCCOPY), "capturing the window");
    if (shadowDepth > 0)
        AddShadow(work, width, height, geometry, shadowDepth, shape);
    const win::COLORREF frame = win::ResolveColor(win::SystemColorValue(win::COLOR_WINDOWFRAME));
    DrawBalloonShape(backdrop, geometry.BodyRect, geometry.JoinRect, geometry.TailPoints, 0,
                     win::ResolveColor(fillColor), frame, shape);
    DrawBalloonText(backdrop, geometry.TextRect, text, font, textColor);
    RequireDrawn(win::BitBlt(window, 0, 0, width, height, backdrop, 0, 0, win::SRCCOPY), "showing the picture");
}

} // namespace velmora
