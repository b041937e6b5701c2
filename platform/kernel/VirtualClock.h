// The clock of a headless session: it stands still until its owner advances it, so a
// script's "wait 800" is exactly 800 milliseconds for every timer in the session.
#pragma once

#include "platform/kernel/Clock.h"

namespace velmora {

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(Milliseconds start = 0) : now_(start) {}

    Milliseconds Now() const override { return now_; }
    void Advance(Milliseconds amount) { now_ += amount; }
    // Moves the clock to a later time; an earlier one is ignored, as time never runs back.
    void AdvanceTo(Milliseconds time)
    {
        if (time > now_)
            now_ = time;
    }

private:
    Milliseconds now_;
};

} // namespace velmora
