// Moving a window by its caption (or by the system menu's Move): a loop of its own that
// holds the capture, moves the window with the pointer until the button comes up, moves
// it by the arrow keys, ends on Enter and puts it back on Esc.
#pragma once

#include "platform/user/internal/MessagePump.h"
#include "platform/user/internal/Messenger.h"
#include "platform/user/internal/WindowManager.h"
#include "platform/user/internal/WindowPlacement.h"
#include "platform/user/internal/WindowStack.h"

namespace velmora {

class MoveLoop {
public:
    MoveLoop(WindowStack& stack, WindowManager& manager, WindowPlacement& placement, MessagePump& pump,
             Messenger& messages)
        : stack_(stack), manager_(manager), placement_(placement), pump_(pump), messages_(messages)
    {}

    // byMouse: the left button went down on the caption at `anchor` (screen) and its
    // release ends the move.
    void Run(Window* window, bool byMouse, win::POINT anchor);

private:
    void MoveTo(Window* window, int left, int top);
    // True when the key ends the move.
    bool OnKey(Window* window, win::WPARAM key, const win::RECT& start);

    WindowStack& stack_;
    WindowManager& manager_;
    WindowPlacement& placement_;
    MessagePump& pump_;
    Messenger& messages_;
};

} // namespace velmora
