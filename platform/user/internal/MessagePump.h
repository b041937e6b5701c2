// Message retrieval: what GetMessage, PeekMessage and WaitMessage take from a task's
// queues, in Windows' order: posted messages, then WM_QUIT, then input (routed to its
// window as it is taken), then WM_PAINT for a window that needs painting, then WM_TIMER
// for a timer that is due. Every message a task removes passes its WH_GETMESSAGE hooks
// first, whichever loop removes it. When nothing is there, GetMessage waits on the display.
#pragma once

#include "platform/user/Display.h"
#include "platform/user/SessionEnding.h"
#include "platform/user/internal/Caret.h"
#include "platform/user/internal/Compositor.h"
#include "platform/user/internal/HookChain.h"
#include "platform/user/internal/InputQueue.h"
#include "platform/user/internal/MessageQueue.h"
#include "platform/user/internal/Messenger.h"
#include "platform/user/internal/SystemParameters.h"
#include "platform/user/internal/TimerList.h"
#include "platform/user/internal/WindowManager.h"
#include "platform/user/internal/WindowStack.h"

#include <optional>

namespace velmora {

// What the pump works with: where messages come from (the tasks' queues, the input
// queue, the timers, the compositor's windows to paint), what routes input (stack,
// manager, messenger), the hooks every removed message passes, the caret it blinks while
// idle, the display it waits on, and the session's end once it is asked for.
struct PumpTies {
    Display& display;
    const std::optional<SessionEnding::Kind>& endRequested;
    WindowStack& stack;
    InputQueue& input;
    TaskQueues& queues;
    TimerList& timers;
    HookChain& hooks;
    Messenger& messages;
    WindowManager& manager;
    Compositor& compositor;
    Caret& caret;
    const SystemParameters& parameters;
};

class MessagePump {
public:
    explicit MessagePump(const PumpTies& ties) : ties_(ties) {}

    // GetMessage: false for WM_QUIT.
    bool Get(win::MSG& message, win::HWND filter, win::UINT first, win::UINT last);
    bool Peek(win::MSG& message, win::HWND filter, win::UINT first, win::UINT last, bool remove);
    void WaitForMessage();

private:
    bool Take(win::MSG& message, win::HWND filter, win::UINT first, win::UINT last, bool remove);
    std::optional<win::MSG> TakeInput(win::HWND filter, win::UINT first, win::UINT last, bool remove);
    std::optional<win::MSG> MouseMessage(const InputEvent& event, win::LRESULT& hit);
    std::optional<win::MSG> KeyMessage(const InputEvent& event);
    bool ClickActivate(Window* window, win::LRESULT hit, win::UINT message);
    void SetCursorFor(Window* window, win::LRESULT hit, win::UINT message);
    void TrackClick(const win::MSG& message, win::POINT screen);
    void Wait();

    PumpTies ties_;
    // The last button press, for double-click detection.
    win::UINT lastClickMessage_ = 0;
    win::HWND lastClickWindow_{};
    win::DWORD lastClickTime_ = 0;
    win::POINT lastClickPoint_{};
};

} // namespace velmora
