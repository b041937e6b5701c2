// Sending, posting and dispatching: how a message reaches a window procedure. A sent
// message runs the receiver's procedure at once (after the WH_CALLWNDPROC hooks), as the
// receiving window's task; a posted one waits in that task's queue.
#pragma once

#include "platform/user/internal/HookChain.h"
#include "platform/user/internal/InputQueue.h"
#include "platform/user/internal/MessageQueue.h"
#include "platform/user/internal/WindowStack.h"

namespace velmora {

class Messenger {
public:
    // The input queue gives a posted message its cursor position.
    Messenger(WindowStack& stack, HookChain& hooks, const InputQueue& input, TaskQueues& queues)
        : stack_(stack), hooks_(hooks), input_(input), queues_(queues)
    {}

    // 0 for a window that is gone. HWND_BROADCAST goes to every top-level window.
    win::LRESULT Send(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    win::LRESULT Send(Window* window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    // Calls the window's procedure without the send hooks (DispatchMessage's way).
    win::LRESULT Deliver(Window* window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

    // False for a window that is gone and for a full queue. The null handle posts to the
    // current task; HWND_BROADCAST to every top-level window.
    bool Post(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    bool PostToTask(win::HTASK task, win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

    win::LRESULT Dispatch(const win::MSG& message);
    bool InSendFromOtherTask() const { return otherTaskSends_ > 0; }

private:
    win::HTASK TaskOf(const Window* window) const;

    WindowStack& stack_;
    HookChain& hooks_;
    const InputQueue& input_;
    TaskQueues& queues_;
    int otherTaskSends_ = 0;
};

} // namespace velmora
