// The fixture of the balloon window's tests: the toolkit's headless session with the
// balloon unit started as the library starts it, a way to start the session again on a
// screen of another size, and the balloon hint window's state.
#pragma once

#include "tests/toolkit/support/ToolkitTest.h"

#include "Balloon/BalloonHintWindow.h"

#include <optional>
#include <string_view>

namespace velmora::test {

class BalloonSession : public ToolkitTest {
protected:
    BalloonSession();

    // Ends the session (running the exit procedures) and starts a new one on a screen of
    // that size, the toolkit and the balloon unit started anew.
    void RestartOnScreen(int width, int height);

    // The application's hint window as a balloon; fails the test when it is none.
    TBalloonHintWindow& Balloon();
    // Moves the pointer to `pointer`, handles what that queues, and shows the hint text
    // as the toolkit's hint processing does (the rectangle it passes is ignored).
    void ShowBalloonAt(win::POINT pointer, std::string_view text);
    // The balloon window's screen rectangle while it shows.
    std::optional<win::RECT> ShownRect();
    bool BalloonShows();
    // Whether any WH_GETMESSAGE hook is installed for the current task.
    bool AnyMessageHook();
};

} // namespace velmora::test
