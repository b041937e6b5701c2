// The drawing that the controls share, in Windows 3.1's three-dimensional dialog style:
// bevels, sunken fields, push-button faces, etched frames, captions with their "&"
// underline, and plain fills in colour values.
#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Geometry.h"

#include <string_view>

namespace velmora {

void FillColor(win::HDC dc, const win::RECT& rect, win::ColorValue color);
// Fills with a system colour (a COLOR_ index), as it is when the painting happens.
void FillSystem(win::HDC dc, const win::RECT& rect, int colorIndex);

// One-pixel lines along the rectangle's edges: top and left in one colour, bottom and
// right in the other, `width` times, moving inwards. The rectangle is left inset.
void Frame3D(win::HDC dc, win::RECT& rect, win::COLORREF topLeft, win::COLORREF bottomRight, int width = 1);

// The sunken field of an edit box or list: a shadow and a black line above and left,
// white and button-face below and right. The rectangle is left as the inside.
void DrawSunkenField(win::HDC dc, win::RECT& rect);

// A raised square face: the button face colour, a one-pixel highlight above and left,
// two pixels of shadow below and right; a pressed one shows only a shadow line above
// and left.
void DrawRaisedFace(win::HDC dc, win::RECT face, bool pressed);

// A push button's face over the whole rectangle: black frame with cut corners (two
// pixels thick for the default button), raised bevel, or a pressed one.
void DrawButtonFace(win::HDC dc, const win::RECT& rect, bool pressed, bool isDefault);

// A group box's etched frame: a shadow line with a highlight line inside and below it.
void DrawEtchedFrame(win::HDC dc, const win::RECT& rect);

// A caption with "&" underlining the next letter ("&&" shows "&"), in the DC's font, in
// `color`, or embossed grey when disabled. Returns the rectangle the text took.
win::RECT DrawCaption(win::HDC dc, std::string_view text, win::RECT rect, win::UINT format, win::ColorValue color,
                      bool enabled = true);

// The size a caption takes in the DC's font, "&" prefixes counted as DrawText counts them.
win::SIZE CaptionExtent(win::HDC dc, std::string_view text);

} // namespace velmora
