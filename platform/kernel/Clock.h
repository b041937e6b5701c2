// The platform clock: milliseconds since the session's clock started. The SDL2 session
// runs on the real clock; a headless session on a virtual one that moves only when told,
// so that timers and hint pauses are exact in tests. Everything that reads the time
// (GetTickCount, timers, double-click detection) reads the one clock installed here.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <cstdint>

namespace velmora {

// Milliseconds on the platform clock. 64 bits so that deadlines never wrap; Windows'
// 32-bit tick count is its low half.
using Milliseconds = std::uint64_t;

class Clock {
public:
    virtual ~Clock() = default;
    virtual Milliseconds Now() const = 0;
};

// The clock in force; a real clock until SetPlatformClock installs another.
Clock& PlatformClock();

// The clock while none is installed: the host's real clock (RealClock.cpp).
Clock& BuiltInClock();

// Installs a clock (nullptr puts the built-in real clock back) and returns the one it
// replaces. The caller keeps ownership and must uninstall the clock before destroying it.
Clock* SetPlatformClock(Clock* clock);

// Installs a clock for the lifetime of the scope and puts the previous one back after.
class PlatformClockScope {
public:
    explicit PlatformClockScope(Clock& clock) : previous_(SetPlatformClock(&clock)) {}
    ~PlatformClockScope() { SetPlatformClock(previous_); }
    PlatformClockScope(const PlatformClockScope&) = delete;
    PlatformClockScope& operator=(const PlatformClockScope&) = delete;

private:
    Clock* previous_;
};

} // namespace velmora

namespace win {

// Milliseconds since the clock started, wrapping after about 49 days as on Windows.
DWORD GetTickCount();
DWORD GetCurrentTime();

} // namespace win
