// A monotonic clock, so that a change of the host's date never makes timers jump.
#include "platform/kernel/RealClock.h"

namespace velmora {

Clock& BuiltInClock()
{
    static RealClock clock;
    return clock;
}

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

Milliseconds RealClock::Now() const
{
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<Milliseconds>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

} // namespace velmora
