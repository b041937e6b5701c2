// One run of the Control Panel session on a display: the window system, the Control
// Panel with its applet libraries, the applet opened at start, and the message loop,
// until the Control Panel closes, the display ends, or ExitWindows ends the session.
#pragma once

#include "platform/user/Display.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace velmora {

struct SessionSettings {
    int screenWidth = 640;
    int screenHeight = 480;
    std::vector<std::filesystem::path> applets;
    std::string open;       // the applet opened at start; empty: the first
    bool restarted = false; // begins on a black screen for a moment (RestartScreen.h)
};

enum class SessionEnd { Closed, Restart };

struct SessionOutcome {
    SessionEnd end = SessionEnd::Closed;
    int problems = 0; // libraries skipped and an --open that matched nothing
};

// Problems are told on err as they are met, one line each.
SessionOutcome RunSession(Display& display, const SessionSettings& settings, std::ostream& err);

} // namespace velmora
