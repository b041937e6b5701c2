// The platform clock: the installed clock is what every reader of the time sees, a
// virtual clock moves only when told, and the tick count wraps as Windows' does.
#include "platform/kernel/Clock.h"
#include "platform/kernel/RealClock.h"
#include "platform/kernel/VirtualClock.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Clocks, InstalledVirtualClockIsWhatGetTickCountReads)
{
    VirtualClock clock(1000);
    {
        PlatformClockScope scope(clock);
        EXPECT_EQ(&PlatformClock(), &clock);
        EXPECT_EQ(win::GetTickCount(), 1000u);
        clock.Advance(250);
        EXPECT_EQ(win::GetTickCount(), 1250u);
        EXPECT_EQ(win::GetCurrentTime(), 1250u);
        clock.AdvanceTo(1200); // earlier: time does not run back
        EXPECT_EQ(clock.Now(), 1250u);
        clock.AdvanceTo(5000);
        EXPECT_EQ(clock.Now(), 5000u);
    }
    EXPECT_NE(&PlatformClock(), &clock);
}

TEST(Clocks, ScopesNestAndRestoreInOrder)
{
    VirtualClock outer(1);
    VirtualClock inner(2);
    PlatformClockScope first(outer);
    {
        PlatformClockScope second(inner);
        EXPECT_EQ(win::GetTickCount(), 2u);
    }
    EXPECT_EQ(win::GetTickCount(), 1u);
}

TEST(Clocks, TickCountIsTheLowHalfOfTheClock)
{
    VirtualClock clock((Milliseconds{1} << 32) + 5);
    PlatformClockScope scope(clock);
    EXPECT_EQ(win::GetTickCount(), 5u);
}

TEST(Clocks, RealClockStartsNearZeroAndNeverRunsBack)
{
    RealClock clock;
    Milliseconds first = clock.Now();
    EXPECT_LT(first, 1000u);
    EXPECT_GE(clock.Now(), first);
}

} // namespace
} // namespace velmora
