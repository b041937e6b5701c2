// Windows 3.1 queues held eight messages unless a program asked for more; this one holds
// as many as a Win32 queue does before PostMessage starts to fail.
#include "platform/user/internal/MessageQueue.h"

namespace velmora {

bool MessageQueue::Post(const win::MSG& message)
{
    if (posted_.size() >= Capacity)
        return false;
    posted_.push_back(message);
    return true;
}

void MessageQueue::RemoveFor(win::HWND hwnd)
{
    std::erase_if(posted_, [hwnd](const win::MSG& message) { return message.hwnd == hwnd; });
}

} // namespace velmora
