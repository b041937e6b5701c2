// Timers on the virtual clock: each fires at its exact time, procedures are called by
// DispatchMessage, resetting and killing work, and a late task gets one message, not a
// backlog.
#include "WindowSystemTest.h"

namespace velmora::test {
namespace {

using namespace win;

// Timers are set, virtual time moves by a queued Wait or a direct Advance, and the messages then
// pumped fill one shared list that is compared with the expected firings. Entries come from two
// places: the window's log hook for WM_TIMER, and RecordTimer for timers set with a procedure.
struct Fired {
    HWND hwnd;
    UINT id;
    DWORD at;
    friend bool operator==(const Fired&, const Fired&) = default;
};

// Global because RecordTimer is a plain callback that can capture nothing; SetUp empties it, since
// it outlives each test.
std::vector<Fired> fired;

void RecordTimer(HWND hwnd, UINT, UINT id, DWORD time)
{
    fired.push_back({hwnd, id, time});
}

class Timers : public WindowSystemTest {
protected:
    void SetUp() override
    {
        fired.clear();
        window_ = Make("w", WS_POPUP, {0, 0, 10, 10});
        Log().On(window_, [](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_TIMER)
                fired.push_back({h, static_cast<UINT>(w), GetTickCount()});
            return std::nullopt;
        });
        // Drops what creating the window logged, so a test that reads the log sees only its own
        // messages.
        Log().Clear();
    }

    HWND window_{};
};

TEST_F(Timers, FireAtTheirExactTimesInOrder)
{
    EXPECT_EQ(SetTimer(window_, 1, 800, nullptr), 1u);
    EXPECT_EQ(SetTimer(window_, 2, 300, nullptr), 2u);
    Display().Wait(2000);
    RunMessageLoop();
    // Multiples of 300 and of 800 merged by time; the next ones, 2100 and 2400, lie past the end
    // of the wait.
    EXPECT_EQ(fired, (std::vector<Fired>{{window_, 2, 300},
                                         {window_, 2, 600},
                                         {window_, 1, 800},
                                         {window_, 2, 900},
                                         {window_, 2, 1200},
                                         {window_, 2, 1500},
                                         {window_, 1, 1600},
                                         {window_, 2, 1800}}));
    // The last timer fired at 1800, yet the interrupted wait still ran to its full length.
    EXPECT_EQ(GetTickCount(), 2000u);
}

TEST_F(Timers, ProceduresAreCalledByDispatchMessage)
{
    // Without a window the identifier passed in does not count; the returned one names the timer.
    UINT id = SetTimer(HWND{}, 0, 100, RecordTimer);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(SetTimer(window_, 7, 250, RecordTimer), 7u);
    Display().Wait(250);
    RunMessageLoop();
    EXPECT_EQ(fired, (std::vector<Fired>{{HWND{}, id, 100}, {HWND{}, id, 200}, {window_, 7, 250}}));
    EXPECT_TRUE(Log().Take().empty());                    // the window's procedure saw no WM_TIMER
    EXPECT_NE(SetTimer(HWND{}, 0, 100, RecordTimer), id); // each gets its own identifier
}

TEST_F(Timers, SettingAgainRestartsAndKillingStops)
{
    SetTimer(window_, 1, 500, nullptr);
    SetTimer(window_, 2, 400, nullptr);
    Display().Wait(300);
    Display().Then([this](WindowSystem&) {
        SetTimer(window_, 1, 500, nullptr); // restarts from 300: next at 800
        // Timer 2 was due at 400, so its absence from the list shows that the kill took effect.
        EXPECT_TRUE(KillTimer(window_, 2));
    });
    // Runs from 300 to 1300; the timer due exactly at that end is still delivered.
    Display().Wait(1000);
    RunMessageLoop();
    EXPECT_EQ(fired, (std::vector<Fired>{{window_, 1, 800}, {window_, 1, 1300}}));
}

TEST_F(Timers, UnknownTimersCannotBeKilled)
{
    EXPECT_FALSE(KillTimer(window_, 3));
    SetTimer(window_, 3, 10, nullptr);
    // A timer is known by window and identifier together, so this leaves the window's timer 3
    // alive for the kill below.
    EXPECT_FALSE(KillTimer(HWND{}, 3));
    EXPECT_FALSE(KillTimer(HWND{0x2222}, 3));
    EXPECT_TRUE(KillTimer(window_, 3));
    EXPECT_FALSE(KillTimer(window_, 3));
    EXPECT_EQ(SetTimer(HWND{0x2222}, 1, 10, nullptr), 0u);
}

TEST_F(Timers, ABusyTaskGetsOneMessageNotABacklog)
{
    SetTimer(window_, 1, 100, nullptr);
    Display().TheClock().Advance(1000); // the task did not look at its queue for a second
    DrainMessages();
    EXPECT_EQ(fired, (std::vector<Fired>{{window_, 1, 1000}}));
    Display().Wait(250);
    RunMessageLoop();
    // The period restarts from the late message at 1000; 1300 lies past the wait's end at 1250.
    EXPECT_EQ(fired, (std::vector<Fired>{{window_, 1, 1000}, {window_, 1, 1100}, {window_, 1, 1200}}));
}

TEST_F(Timers, TimerMessagesComeOnlyWhenNothingElseWaits)
{
    SetTimer(window_, 1, 100, nullptr);
    Display().TheClock().Advance(100);
    // Posted after the timer is already due, so an order by arrival would put WM_TIMER first.
    PostMessage(window_, WM_USER, 0, 0);
    Log().Clear();
    DrainMessages();
    EXPECT_EQ(NumbersOf(Log().Take()), (std::vector<UINT>{WM_USER, WM_TIMER}));
}

} // namespace
} // namespace velmora::test
