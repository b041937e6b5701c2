// The window system's own icons, in the Windows 3.1 look: the generic program window
// (IDI_APPLICATION), the stop sign (IDI_HAND), and the question, exclamation and
// information marks (IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK) of message boxes.
#pragma once

#include "platform/gdi/Bitmap.h"

namespace velmora {

inline constexpr int StockIconSize = 32;

// Draws one 32 x 32 icon: its picture, and its mask (black where the icon covers the
// screen, white where the screen shows through). An unknown id draws the program window.
void DrawStockIcon(int id, Bitmap& picture, Bitmap& mask);

} // namespace velmora
