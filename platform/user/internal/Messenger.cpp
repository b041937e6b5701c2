// A window that is destroyed while its procedure runs stays a valid record until the
// call returns (WindowUse), so a procedure may destroy its own window.
#include "platform/user/internal/Messenger.h"

#include "platform/kernel/Task.h"

namespace velmora {

win::HTASK Messenger::TaskOf(const Window* window) const
{
    return window->task == win::HTASK{} ? win::GetCurrentTask() : window->task;
}

win::LRESULT Messenger::Send(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (hwnd == win::HWND_BROADCAST) {
        std::vector<win::HWND> targets;
        for (Window* window : stack_.TopLevelWindows())
            targets.push_back(window->handle);
        for (win::HWND target : targets)
            if (Window* window = stack_.Find(target))
                Send(window, message, wParam, lParam);
        return 1;
    }
    Window* window = stack_.Find(hwnd);
    return window ? Send(window, message, wParam, lParam) : 0;
}

win::LRESULT Messenger::Send(Window* window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    win::HTASK task = TaskOf(window);
    if (hooks_.HasHooks(win::WH_CALLWNDPROC, task)) {
        WindowUse use(stack_, window);
        win::CWPSTRUCT call{lParam, wParam, message, window->handle};
        hooks_.Call(win::WH_CALLWNDPROC, task, win::HC_ACTION, 0, reinterpret_cast<win::LPARAM>(&call));
        if (window->freed)
            return 0;
    }
    return Deliver(window, message, wParam, lParam);
}

win::LRESULT Messenger::Deliver(Window* window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (!window->procedure || window->freed)
        return 0;
    WindowUse use(stack_, window);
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
        for (Window* window : stack_.TopLevelWindows())
            PostToTask(TaskOf(window), window->handle, message, wParam, lParam);
        return true;
    }
    if (hwnd == win::HWND{})
        return PostToTask(win::GetCurrentTask(), hwnd, message, wParam, lParam);
    Window* window = stack_.Find(hwnd);
    return window && PostToTask(TaskOf(window), hwnd, message, wParam, lParam);
}

bool Messenger::PostToTask(win::HTASK task, win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (!win::IsTask(task))
        return false;
    win::MSG posted{hwnd, message, wParam, lParam, win::GetTickCount(), input_.Cursor()};
    return queues_.Of(task).Post(posted);
}

win::LRESULT Messenger::Dispatch(const win::MSG& message)
{
    if (message.message == win::WM_TIMER && message.lParam != 0) {
        auto procedure = reinterpret_cast<win::TIMERPROC>(message.lParam);
        procedure(message.hwnd, message.message, message.wParam, win::GetTickCount());
        return 0;
    }
    Window* window = stack_.Find(message.hwnd);
    if (!window)
        return 0;
    if (message.message != win::WM_PAINT)
        return Deliver(window, message.message, message.wParam, message.lParam);
    WindowUse use(stack_, window);
    window->StartPaintMessage();
    win::LRESULT result = Deliver(window, message.message, message.wParam, message.lParam);
    if (!window->freed)
        window->FinishPaintMessage();
    return result;
}

} // namespace velmora
