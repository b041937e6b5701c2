// The wall clock of the SDL2 session: a monotonic host clock counted from the moment the
// clock object was made.
#pragma once

#include "platform/kernel/Clock.h"

#include <chrono>

namespace velmora {

class RealClock final : public Clock {
public:
    RealClock();
    Milliseconds Now() const override;

private:
    std::chrono::steady_clock::time_point start_;
};

} // namespace velmora
