// The four icons of the message boxes, drawn as Windows 3.1 drew them: the red stop
// sign, the question mark, the exclamation mark and the information sign, each 32 x 32.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/kernel/WinTypes.h"

namespace velmora {

enum class TBoxIcon { biNone, biStop, biQuestion, biExclamation, biInformation };

inline constexpr int BoxIconSize = 32;

// The icon that a MessageBox type's MB_ICON* bits name (biNone for none).
TBoxIcon BoxIconOfType(win::UINT type);

// The MB_ICON* value of an icon, which is also the sound MessageBeep makes for it.
win::UINT BeepOfIcon(TBoxIcon icon);

// Draws the icon with its top-left corner at (x, y); its transparent pixels leave what
// is beneath. Nothing for biNone.
void DrawBoxIcon(win::HDC dc, int x, int y, TBoxIcon icon);

} // namespace velmora
