// The balloon's picture, composed off-screen over what the window shows and copied onto
// the window in one piece.
#pragma once

#include "Balloon/BalloonGeometry.h"
#include "Balloon/BalloonSettings.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/GdiTypes.h"

#include <string_view>

namespace velmora {

// The destination AND pattern raster operation (DPa) that blackens the shadow's even
// pixels.
inline constexpr win::DWORD ShadowDarkening = 0x00A000C9;

// Paints a balloon over the window's present content, which must still show the screen
// beneath (the balloon window never erases its background): the dithered shadow when
// shadowDepth is above 0, the body and tail in fillColor outlined in COLOR_WINDOWFRAME,
// and the text in textColor, laid out in TextRect with DT_NOPREFIX | DT_WORDBREAK. The
// shadow uses ShadowPattern. Throws std::runtime_error when a graphics object cannot be
// created or a drawing step fails; the window is then left as it was and every work
// bitmap is released.
void PaintBalloonPicture(win::HDC window, int width, int height, const BalloonGeometry& geometry, std::string_view text,
                         win::HFONT font, win::COLORREF textColor, win::ColorValue fillColor, int shadowDepth,
                         TBalloonShape shape);

} // namespace velmora
