// The round mark of a radio button in the three-dimensional style, shared by the radio
// button and the radio group's items: a sunken circle, white inside (button face while
// pressed or disabled), with a dot when checked.
#pragma once

#include "platform/gdi/GdiTypes.h"

namespace velmora {

inline constexpr int RadioMarkSize = 12;

// Draws the mark with its top-left corner at (x, y); the corners outside the circle
// are left as they are.
void DrawRadioMark(win::HDC dc, int x, int y, bool checked, bool pressed, bool enabled);

} // namespace velmora
