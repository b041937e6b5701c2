// Input is routed only as it is taken, so each event goes where the state at that moment
// says (capture, focus, the window under the pointer). An event for another task's
// window waits at the head of the system queue until that task takes it.
#include "platform/user/internal/MessagePump.h"

#include "platform/kernel/Task.h"
#include "platform/user/internal/KeyboardLayout.h"
#include "platform/user/internal/WindowClass.h"

#include <cstdlib>

namespace velmora {
namespace {

bool InRange(win::UINT message, win::UINT first, win::UINT last)
{
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool Matches(const win::MSG& message, win::HWND filter, win::UINT first, win::UINT last)
{
    return (filter == win::HWND{} || message.hwnd == filter) && InRange(message.message, first, last);
}

win::UINT ClientMessage(const InputEvent& event)
{
    if (event.kind == InputEvent::Kind::MouseMove)
        return win::WM_MOUSEMOVE;
    bool down = event.kind == InputEvent::Kind::ButtonDown;
    switch (event.button) {
    case PointerButton::Right:
        return down ? win::WM_RBUTTONDOWN : win::WM_RBUTTONUP;
    case PointerButton::Middle:
        return down ? win::WM_MBUTTONDOWN : win::WM_MBUTTONUP;
    case PointerButton::Left:
        break;
    }
    return down ? win::WM_LBUTTONDOWN : win::WM_LBUTTONUP;
}

// The non-client message of a client mouse message (WM_LBUTTONDOWN 0x201 -> 0xA1).
win::UINT NonClientMessage(win::UINT clientMessage)
{
    return static_cast<win::UINT>(clientMessage - win::WM_MOUSEMOVE + win::WM_NCMOUSEMOVE);
}

bool IsButtonDown(win::UINT message)
{
    return message == win::WM_LBUTTONDOWN || message == win::WM_RBUTTONDOWN || message == win::WM_MBUTTONDOWN ||
           message == win::WM_NCLBUTTONDOWN || message == win::WM_NCRBUTTONDOWN || message == win::WM_NCMBUTTONDOWN;
}

bool IsDoubleClick(win::UINT message)
{
    return message == win::WM_LBUTTONDBLCLK || message == win::WM_RBUTTONDBLCLK || message == win::WM_MBUTTONDBLCLK ||
           message == win::WM_NCLBUTTONDBLCLK || message == win::WM_NCRBUTTONDBLCLK ||
           message == win::WM_NCMBUTTONDBLCLK;
}

bool IsMouseMessage(win::UINT message)
{
    return (message >= win::WM_MOUSEFIRST && message <= win::WM_MOUSELAST) ||
           (message >= win::WM_NCMOUSEMOVE && message <= win::WM_NCMBUTTONDBLCLK);
}

} // namespace

bool MessagePump::Get(win::MSG& message, win::HWND filter, win::UINT first, win::UINT last)
{
    while (!Take(message, filter, first, last, true))
        Wait();
    return message.message != win::WM_QUIT;
}

bool MessagePump::Peek(win::MSG& message, win::HWND filter, win::UINT first, win::UINT last, bool remove)
{
    if (Take(message, filter, first, last, remove))
        return true;
    ties_.display.PollInput();
    return Take(message, filter, first, last, remove);
}

void MessagePump::WaitForMessage()
{
    win::MSG message;
    if (!Take(message, win::HWND{}, 0, 0, false))
        Wait();
}

void MessagePump::Wait()
{
    win::HTASK task = win::GetCurrentTask();
    std::optional<Milliseconds> deadline = ties_.timers.NextDue(task);
    if (std::optional<Milliseconds> blink = ties_.caret.NextBlink(); blink && (!deadline || *blink < *deadline))
        deadline = blink;
    if (ties_.display.WaitForInput(deadline) == WaitResult::Ended) {
        MessageQueue& queue = ties_.queues.Of(task);
        if (!queue.QuitPosted())
            queue.PostQuit(0);
    }
}

bool MessagePump::Take(win::MSG& message, win::HWND filter, win::UINT first, win::UINT last, bool remove)
{
    win::HTASK task = win::GetCurrentTask();
    win::DWORD now = win::GetTickCount();
    win::POINT cursor = ties_.input.Cursor();
    if (ties_.endRequested) {
        message = win::MSG{win::HWND{}, win::WM_QUIT, 0, 0, now, cursor};
        return true;
    }
    MessageQueue& queue = ties_.queues.Of(task);
    std::optional<win::MSG> found;
    auto& posted = queue.Posted();
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (Matches(*it, filter, first, last)) {
            found = *it;
            if (remove)
                posted.erase(it);
            break;
        }
    }
    if (!found && queue.QuitPosted()) {
        found = win::MSG{win::HWND{}, win::WM_QUIT, static_cast<win::WPARAM>(queue.QuitCode()), 0, now, cursor};
        if (remove)
            queue.ClearQuit();
    }
    if (!found)
        found = TakeInput(filter, first, last, remove);
    if (!found && InRange(win::WM_PAINT, first, last))
        if (Window* window = ties_.compositor.WindowToPaint(task, filter))
            found = win::MSG{window->handle, win::WM_PAINT, 0, 0, now, cursor};
    if (!found && InRange(win::WM_TIMER, first, last)) {
        if (const Timer* timer = ties_.timers.FindDue(task, filter, ties_.display.SessionClock().Now())) {
            found = win::MSG{timer->hwnd,
                             win::WM_TIMER,
                             static_cast<win::WPARAM>(timer->id),
                             reinterpret_cast<win::LPARAM>(timer->procedure),
                             now,
                             cursor};
            if (remove)
                ties_.timers.Rearm(timer->hwnd, timer->id, ties_.display.SessionClock().Now());
        }
    }
    if (!found) {
        ties_.caret.BlinkIfDue(ties_.display.SessionClock().Now()); // the caret blinks while the task is idle
        return false;
    }
    if (remove) {
        HookChain& hooks = ties_.hooks;
        if (hooks.HasHooks(win::WH_GETMESSAGE, task))
            hooks.Call(win::WH_GETMESSAGE, task, win::HC_ACTION, 0, reinterpret_cast<win::LPARAM>(&*found));
        queue.lastRetrieved = *found;
    }
    message = *found;
    return true;
}

std::optional<win::MSG> MessagePump::TakeInput(win::HWND filter, win::UINT first, win::UINT last, bool remove)
{
    InputQueue& input = ties_.input;
    while (!input.IsEmpty()) {
        const InputEvent event = input.Front();
        win::LRESULT hit = win::HTCLIENT;
        std::optional<win::MSG> message;
        bool captured = ties_.manager.Capture() != nullptr;
        switch (event.kind) {
        case InputEvent::Kind::MouseMove:
        case InputEvent::Kind::ButtonDown:
        case InputEvent::Kind::ButtonUp:
            message = MouseMessage(event, hit);
            break;
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
            message = KeyMessage(event);
            break;
        case InputEvent::Kind::Character:
            if (Window* focus = ties_.manager.Focus(); focus && ties_.stack.IsEnabledWithAncestors(focus))
                message = win::MSG{focus->handle, win::WM_CHAR, static_cast<unsigned char>(event.character), 1,
                                   event.time,    event.point};
            break;
        }
        if (!message) {
            input.PopFront(); // no window takes it
            continue;
        }
        Window* target = ties_.stack.Find(message->hwnd);
        if (target && target->task != win::HTASK{} && target->task != win::GetCurrentTask())
            return std::nullopt;
        if (!Matches(*message, filter, first, last))
            return std::nullopt;
        if (!remove)
            return message;
        input.PopFront();
        if (!IsMouseMessage(message->message) || captured || !target)
            return message;
        TrackClick(*message, event.point);
        WindowUse use(ties_.stack, target);
        if ((IsButtonDown(message->message) || IsDoubleClick(message->message)) &&
            ClickActivate(target, hit, message->message))
            continue; // the click activated its window and was eaten
        SetCursorFor(target, hit, message->message);
        return message;
    }
    return std::nullopt;
}

std::optional<win::MSG> MessagePump::MouseMessage(const InputEvent& event, win::LRESULT& hit)
{
    WindowManager& manager = ties_.manager;
    WindowStack& stack = ties_.stack;
    win::UINT clientMessage = ClientMessage(event);
    // The buttons and keys held once this event has happened.
    auto held = [&](win::UINT key) {
        if (event.kind != InputEvent::Kind::MouseMove && event.virtualKey == key)
            return event.kind == InputEvent::Kind::ButtonDown;
        return ties_.input.IsDown(key);
    };
    win::WPARAM keys = static_cast<win::WPARAM>(
        (held(win::VK_LBUTTON) ? win::MK_LBUTTON : 0) | (held(win::VK_RBUTTON) ? win::MK_RBUTTON : 0) |
        (held(win::VK_MBUTTON) ? win::MK_MBUTTON : 0) | (ties_.input.IsDown(win::VK_SHIFT) ? win::MK_SHIFT : 0) |
        (ties_.input.IsDown(win::VK_CONTROL) ? win::MK_CONTROL : 0));
    Window* window = manager.Capture();
    hit = win::HTCLIENT;
    if (!window) {
        auto [found, foundHit] = manager.HitTest(event.point);
        window = found;
        hit = foundHit;
    }
    if (!window)
        return std::nullopt;
    win::MSG message{window->handle, clientMessage, keys, 0, event.time, event.point};
    if (hit == win::HTCLIENT) {
        win::POINT origin = stack.ClientOrigin(window);
        message.lParam = win::MAKELPARAM(static_cast<win::WORD>(event.point.x - origin.x),
                                         static_cast<win::WORD>(event.point.y - origin.y));
    } else {
        message.message = NonClientMessage(clientMessage);
        message.wParam = static_cast<win::WPARAM>(hit);
        message.lParam = win::MAKELPARAM(static_cast<win::WORD>(event.point.x), static_cast<win::WORD>(event.point.y));
    }
    if (IsButtonDown(message.message) && message.message == lastClickMessage_ && message.hwnd == lastClickWindow_ &&
        event.time - lastClickTime_ <= ties_.parameters.DoubleClickTime() &&
        std::abs(event.point.x - lastClickPoint_.x) <= win::GetSystemMetrics(win::SM_CXDOUBLECLK) / 2 &&
        std::abs(event.point.y - lastClickPoint_.y) <= win::GetSystemMetrics(win::SM_CYDOUBLECLK) / 2 &&
        (hit != win::HTCLIENT || (window->windowClass && (window->windowClass->style & win::CS_DBLCLKS))))
        message.message = static_cast<win::UINT>(message.message + 2);
    return message;
}

void MessagePump::TrackClick(const win::MSG& message, win::POINT screen)
{
    if (IsDoubleClick(message.message)) {
        lastClickMessage_ = 0; // a third press starts afresh
    } else if (IsButtonDown(message.message)) {
        lastClickMessage_ = message.message;
        lastClickWindow_ = message.hwnd;
        lastClickTime_ = message.time;
        lastClickPoint_ = screen;
    }
}

std::optional<win::MSG> MessagePump::KeyMessage(const InputEvent& event)
{
    WindowManager& manager = ties_.manager;
    Window* target = manager.Focus();
    bool down = event.kind == InputEvent::Kind::KeyDown;
    bool system = (event.alt && !event.control) || event.virtualKey == win::VK_F10 || event.virtualKey == win::VK_MENU;
    if (!target) {
        // With no focus, keys go to the active window as system keys.
        target = manager.Active();
        system = true;
    }
    if (!target || !ties_.stack.IsEnabledWithAncestors(target))
        return std::nullopt;
    win::UINT message =
        down ? (system ? win::WM_SYSKEYDOWN : win::WM_KEYDOWN) : (system ? win::WM_SYSKEYUP : win::WM_KEYUP);
    win::DWORD flags = 1 | (ScanCodeOfKey(event.virtualKey) & 0xFF) << 16 |
                       (IsExtendedKey(event.virtualKey) ? 1u << 24 : 0) | (event.alt ? 1u << 29 : 0) |
                       (event.wasDown || !down ? 1u << 30 : 0) | (!down ? 1u << 31 : 0);
    return win::MSG{
        target->handle, message,    static_cast<win::WPARAM>(event.virtualKey), static_cast<win::LPARAM>(flags),
        event.time,     event.point};
}

bool MessagePump::ClickActivate(Window* window, win::LRESULT hit, win::UINT message)
{
    WindowManager& manager = ties_.manager;
    Window* top = ties_.stack.TopLevelOf(window);
    if (!top || top == ties_.stack.Desktop() || top == manager.Active() || !manager.CanActivate(top))
        return false;
    win::LRESULT answer =
        ties_.messages.Send(window, win::WM_MOUSEACTIVATE, static_cast<win::WPARAM>(top->handle),
                            win::MAKELPARAM(static_cast<win::WORD>(hit), static_cast<win::WORD>(message)));
    if (window->freed)
        return true;
    if ((answer == win::MA_ACTIVATE || answer == win::MA_ACTIVATEANDEAT) && !top->freed)
        manager.Activate(top, win::WA_CLICKACTIVE);
    constexpr win::LRESULT NoActivateAndEat = 4;
    return answer == win::MA_ACTIVATEANDEAT || answer == NoActivateAndEat;
}

void MessagePump::SetCursorFor(Window* window, win::LRESULT hit, win::UINT message)
{
    win::UINT clientMessage = message >= win::WM_MOUSEFIRST
                                  ? message
                                  : static_cast<win::UINT>(message - win::WM_NCMOUSEMOVE + win::WM_MOUSEMOVE);
    ties_.messages.Send(window, win::WM_SETCURSOR, static_cast<win::WPARAM>(window->handle),
                        win::MAKELPARAM(static_cast<win::WORD>(hit), static_cast<win::WORD>(clientMessage)));
}

} // namespace velmora
