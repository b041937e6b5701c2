// Moving a window by its caption (or by the system menu's Move): a loop of its own that
// holds the capture, moves the window with the pointer until the button comes up, moves
// it by the arrow keys, ends on Enter and puts it back on Esc.
#pragma once

#include "platform/user/internal/Window.h"

namespace velmora {

class WindowSystem;

class MoveLoop {
public:
    MoveLoop(WindowSystem& system, Window* window) : system_(system), window_(window) {}

    // byMouse: the left button went down on the caption at `anchor` (screen) and its
    // release ends the move.
    void Run(bool byMouse, win::POINT anchor);

private:
    void MoveTo(int left, int top);
    // True when the key ends the move.
    bool OnKey(win::WPARAM key, const win::RECT& start);

    WindowSystem& system_;
    Window* window_;
};

} // namespace velmora
