// Tasks: the unit that owns windows, message queues, hooks and timers. The session runs
// on one thread; a task is who is running now. The kernel starts with one task, the
// session's own; a host or a test may create more and switch between them, as Windows 3.1
// switches tasks when one sends a message to another's window.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <string>
#include <string_view>

namespace win {

HTASK GetCurrentTask();
BOOL IsTask(HTASK task);

} // namespace win

namespace velmora {

// A new task, not yet running; its module name is what GetModuleName reports for it.
win::HTASK CreateTask(std::string_view moduleName);

// Ends a task. The session's first task cannot end; ending the current task switches back
// to the first one. Returns false for a handle that is no task.
bool DestroyTask(win::HTASK task);

// Makes a task current and returns the one that was; an unknown handle changes nothing
// and returns the current task.
win::HTASK SwitchTask(win::HTASK task);

// The task that exists from the start and can never end.
win::HTASK FirstTask();

// The module name a task was created with ("" for an unknown handle).
std::string TaskModuleName(win::HTASK task);

// Runs a scope as another task and switches back at its end.
class TaskScope {
public:
    explicit TaskScope(win::HTASK task) : previous_(SwitchTask(task)) {}
    ~TaskScope() { SwitchTask(previous_); }
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;

private:
    win::HTASK previous_;
};

} // namespace velmora
