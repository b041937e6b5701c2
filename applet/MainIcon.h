// The applet's icon: a small dialog window with a yellow speech balloon, 32 x 32 pixels
// in the 16 colours of the VGA palette.
#pragma once

#include "platform/kernel/WinTypes.h"

namespace velmora {

inline constexpr int MainIconSide = 32;

// A new icon from the picture; the caller owns it (DestroyIcon).
win::HICON CreateMainIcon();

} // namespace velmora
