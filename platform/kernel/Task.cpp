// The task table. Handles are 16-bit values that look like the selectors Windows 3.1
// hands out; a handle is not reused while its task lives.
#include "platform/kernel/Task.h"

#include <map>

namespace velmora {
namespace {

constexpr std::uint16_t FirstTaskValue = 0x1F07;
constexpr std::uint16_t TaskValueStep = 0x0020;

struct TaskTable {
    std::map<std::uint16_t, std::string> names{{FirstTaskValue, "VELMORA"}};
    std::uint16_t current = FirstTaskValue;
    std::uint16_t next = FirstTaskValue + TaskValueStep;
};

TaskTable& Table()
{
    static TaskTable table;
    return table;
}

std::uint16_t Value(win::HTASK task)
{
    return static_cast<std::uint16_t>(task);
}

} // namespace

win::HTASK CreateTask(std::string_view moduleName)
{
    TaskTable& table = Table();
    std::uint16_t value = table.next;
    // Skip the null handle and any value still in use after the counter wraps.
    while (value == 0 || table.names.contains(value))
        value = static_cast<std::uint16_t>(value + TaskValueStep);
    table.next = static_cast<std::uint16_t>(value + TaskValueStep);
    table.names.emplace(value, std::string(moduleName));
    return win::HTASK{value};
}

bool DestroyTask(win::HTASK task)
{
    TaskTable& table = Table();
    if (Value(task) == FirstTaskValue || !table.names.erase(Value(task)))
        return false;
    if (table.current == Value(task))
        table.current = FirstTaskValue;
    return true;
}

win::HTASK SwitchTask(win::HTASK task)
{
    TaskTable& table = Table();
    win::HTASK previous{table.current};
    if (table.names.contains(Value(task)))
        table.current = Value(task);
    return previous;
}

win::HTASK FirstTask()
{
    return win::HTASK{FirstTaskValue};
}

std::string TaskModuleName(win::HTASK task)
{
    const auto& names = Table().names;
    auto found = names.find(Value(task));
    return found == names.end() ? std::string() : found->second;
}

} // namespace velmora

namespace win {

HTASK GetCurrentTask()
{
    return HTASK{velmora::Table().current};
}

BOOL IsTask(HTASK task)
{
    return velmora::Table().names.contains(velmora::Value(task)) ? TRUE : FALSE;
}

} // namespace win
