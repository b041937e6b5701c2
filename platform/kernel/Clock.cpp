// The installed platform clock and the tick-count functions that read it.
#include "platform/kernel/Clock.h"

namespace velmora {
namespace {

Clock* installedClock = nullptr;

} // namespace

Clock& PlatformClock()
{
    return installedClock ? *installedClock : BuiltInClock();
}

Clock* SetPlatformClock(Clock* clock)
{
    Clock* previous = installedClock;
    installedClock = clock;
    return previous;
}

} // namespace velmora

namespace win {

DWORD GetTickCount()
{
    return static_cast<DWORD>(velmora::PlatformClock().Now());
}

DWORD GetCurrentTime()
{
    return GetTickCount();
}

} // namespace win
