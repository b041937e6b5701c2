// An interval of 0 is taken as 1 millisecond, so that a timer can never come due again
// without the clock moving (which would keep a headless session from ever being idle).
#include "platform/user/internal/TimerList.h"

#include <algorithm>

namespace velmora {

// Keeps timers in one unsorted vector, each identified by window and id together. Set replaces a
// matching timer or appends one, due a full interval from now; windowless timers draw ids from a
// counter that skips 0 and ids still in use. FindDue changes nothing, so a due timer is found
// again until Rearm, Set or a kill intervenes. Its pointer must not be kept across calls that
// change the vector.
win::UINT TimerList::Set(win::HWND hwnd, win::UINT id, win::UINT interval, win::TIMERPROC procedure, win::HTASK task,
                         Milliseconds now)
{
    interval = std::max<win::UINT>(interval, 1);
    if (hwnd == win::HWND{}) {
        do
            id = nextId_++;
        while (id == 0 || std::any_of(timers_.begin(), timers_.end(), [id](const Timer& timer) {
                   return timer.hwnd == win::HWND{} && timer.id == id;
               }));
    }
    auto found = std::find_if(timers_.begin(), timers_.end(),
                              [&](const Timer& timer) { return timer.hwnd == hwnd && timer.id == id; });
    Timer timer{hwnd, id, interval, procedure, task, now + interval};
    if (found != timers_.end())
        *found = timer;
    else
        timers_.push_back(timer);
    return id;
}

bool TimerList::Kill(win::HWND hwnd, win::UINT id)
{
    auto found = std::find_if(timers_.begin(), timers_.end(),
                              [&](const Timer& timer) { return timer.hwnd == hwnd && timer.id == id; });
    if (found == timers_.end())
        return false;
    timers_.erase(found);
    return true;
}

void TimerList::KillAllOf(win::HWND hwnd)
{
    // Windowless timers carry a null handle, so passing null removes all of them.
    std::erase_if(timers_, [hwnd](const Timer& timer) { return timer.hwnd == hwnd; });
}

const Timer* TimerList::FindDue(win::HTASK task, win::HWND filter, Milliseconds now) const
{
    const Timer* earliest = nullptr;
    for (const Timer& timer : timers_) {
        // A timer due exactly now counts as due.
        if (timer.task != task || timer.due > now || (filter != win::HWND{} && timer.hwnd != filter))
            continue;
        // On equal due times the one earlier in the vector wins.
        if (!earliest || timer.due < earliest->due)
            earliest = &timer;
    }
    return earliest;
}

bool TimerList::Rearm(win::HWND hwnd, win::UINT id, Milliseconds now)
{
    auto found = std::find_if(timers_.begin(), timers_.end(),
                              [&](const Timer& timer) { return timer.hwnd == hwnd && timer.id == id; });
    if (found == timers_.end())
        return false;
    // Counting from now skips missed periods: an interval of 100 due at 1000 and rearmed at 1350
    // is next due at 1450.
    found->due = now + found->interval;
    return true;
}

std::optional<Milliseconds> TimerList::NextDue(win::HTASK task) const
{
    std::optional<Milliseconds> next;
    // The result may already lie in the past when a due timer has not been rearmed.
    for (const Timer& timer : timers_)
        if (timer.task == task && (!next || timer.due < *next))
            next = timer.due;
    return next;
}

} // namespace velmora
