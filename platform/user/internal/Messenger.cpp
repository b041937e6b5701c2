// A window that is destroyed while its procedure runs stays a valid record until the
// call returns (WindowUse), so a procedure may destroy its own window.
#include "platform/user/internal/Messenger.h"

#include "platform/kernel/Task.h"
#include "platform/user/WindowSystem.h"

namespace velmora {

win::HTASK Messenger::TaskOf(const Window* window) const
{
    return window->task == win::HTASK{} ? win::GetCurrentTask() : window->task;
}

win::LRESULT Messenger::Send(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (hwnd == win::HWND_BROADCAST) {
        std::vector<win::HWND> targets;
        for (Window* window : system_.Stack().TopLevelWindows())
            targets.push_back(window->handle);
        for (win::HWND target : targets)
            if (Window* window = system_.Stack().Find(target))
                Send(window, message, wParam, lParam);
        return 1;
    }
    Window* window = system_.Stack().Find(hwnd);
    return window ? Send(window, message, wParam, lParam) : 0;
}

win::LRESULT Messenger::Send(Window* window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    HookChain& hooks = system_.Hooks();
    win::HTASK task = TaskOf(window);
    if (hooks.HasHooks(win::WH_CALLWNDPROC, task)) {
        WindowUse use(system_.Stack(), window);
        win::CWPSTRUCT call{lParam, wParam, message, window->handle};
        hooks.Call(win::WH_CALLWNDPROC, task, win::HC_ACTION, 0, reinterpret_cast<win::LPARAM>(&call));
        if (window->freed)
            return 0;
    }
    return Deliver(window, message, wParam, lParam);
}

win::LRESULT Messenger::Deliver(Window* window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (!window->procedure || window->freed)
        return 0;
    WindowUse use(system_.Stack(), window);
    win::HTASK task = TaskOf(window);
    if (task == win::GetCurrentTask())
        return window->procedure(window->handle, message, wParam, lParam);
    // Sending to another task's window runs that task, as Windows 3.1 switches tasks.
    TaskScope scope(task);
    struct Count {
        int& count;
        explicit Count(int& c) : count(c) { ++count; }
        ~Count() { --count; }
    } count(otherTaskSends_);
    return window->procedure(window->handle, message, wParam, lParam);
}

bool Messenger::Post(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (hwnd == win::HWND_BROADCAST) {
        for (Window* window : system_.Stack().TopLevelWindows())
            PostToTask(TaskOf(window), window->handle, message, wParam, lParam);
        return true;
    }
    if (hwnd == win::HWND{})
        return PostToTask(win::GetCurrentTask(), hwnd, message, wParam, lParam);
    Window* window = system_.Stack().Find(hwnd);
    return window && PostToTask(TaskOf(window), hwnd, message, wParam, lParam);
}

bool Messenger::PostToTask(win::HTASK task, win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (!win::IsTask(task))
        return false;
    win::MSG posted{hwnd, message, wParam, lParam, win::GetTickCount(), system_.Input().Cursor()};
    return system_.QueueOf(task).Post(posted);
}

win::LRESULT Messenger::Dispatch(const win::MSG& message)
{
    if (message.message == win::WM_TIMER && message.lParam != 0) {
        auto procedure = reinterpret_cast<win::TIMERPROC>(message.lParam);
        procedure(message.hwnd, message.message, message.wParam, win::GetTickCount());
        return 0;
    }
    Window* window = system_.Stack().Find(message.hwnd);
    if (!window)
        return 0;
    if (message.message != win::WM_PAINT)
        return Deliver(window, message.message, message.wParam, message.lParam);
    WindowUse use(system_.Stack(), window);
    system_.TheCompositor().StartPaintMessage(window);
    win::LRESULT result = Deliver(window, message.message, message.wParam, message.lParam);
    // A procedure that answers WM_PAINT without painting would be sent it for ever.
    if (!window->freed)
        system_.TheCompositor().FinishPaintMessage(window);
    return result;
}

} // namespace velmora
