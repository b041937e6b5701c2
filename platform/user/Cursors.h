// The pointer's shape: the cursor a window last set (through WM_SETCURSOR's default
// handling, or SetCursor). A display that shows a real pointer reads it after each input.
#pragma once

#include "platform/user/WinUser.h"

namespace velmora {

enum class CursorShape { None, Arrow, IBeam, Wait, Cross, UpArrow, Size, Icon, SizeNWSE, SizeNESW, SizeWE, SizeNS };

CursorShape ShapeOf(win::HCURSOR cursor);
CursorShape CurrentCursorShape();

} // namespace velmora
