// Timers on the platform clock. A timer that comes due is reported once (one WM_TIMER
// at a time, never a backlog); retrieving its message arms it again for a full interval
// from that moment, as Windows does.
#pragma once

#include "platform/kernel/Clock.h"
#include "platform/user/WinUser.h"

#include <optional>
#include <vector>

namespace velmora {

struct Timer {
    win::HWND hwnd{};
    win::UINT id = 0;
    win::UINT interval = 0;
    win::TIMERPROC procedure = nullptr;
    win::HTASK task{};
    Milliseconds due = 0;
};

class TimerList {
public:
    // Sets or resets a timer and returns its identifier: the one given for a window's
    // timer, a new one for a timer without a window (whose id argument is ignored).
    win::UINT Set(win::HWND hwnd, win::UINT id, win::UINT interval, win::TIMERPROC procedure, win::HTASK task,
                  Milliseconds now);
    bool Kill(win::HWND hwnd, win::UINT id);
    void KillAllOf(win::HWND hwnd);
    void Clear() { timers_.clear(); }

    // The earliest due timer of the task, for the window filter (null: any window).
    const Timer* FindDue(win::HTASK task, win::HWND filter, Milliseconds now) const;
    // Arms a timer again from now; false if it is gone.
    bool Rearm(win::HWND hwnd, win::UINT id, Milliseconds now);
    // When the task's next timer comes due; none when the task has no timer.
    std::optional<Milliseconds> NextDue(win::HTASK task) const;

private:
    std::vector<Timer> timers_;
    win::UINT nextId_ = 0x7E01;
};

} // namespace velmora
