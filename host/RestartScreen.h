// The moment between a session and the next after "Restart Windows": the screen black,
// as when Windows goes down and comes up again, so that the user sees that it restarted.
#pragma once

#include "platform/kernel/Clock.h"

namespace velmora {

// How long the screen stays black.
inline constexpr Milliseconds RestartBlackout = 500;

// Covers the running window system's screen with black for RestartBlackout on the
// session's clock (headless, the script's waits move it); input meanwhile goes nowhere.
// False when the display ended meanwhile.
bool ShowRestartBlackout();

} // namespace velmora
