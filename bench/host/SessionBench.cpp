// How fast the session answers: from one input event to the recomposed screen, and from
// a headless session's start (applet library loaded, Control Panel shown) to its first
// frame.
#include "bench/host/TemplateDriveC.h"
#include "host/ControlPanel.h"
#include "host/Session.h"
#include "platform/kernel/VirtualClock.h"
#include "platform/user/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <unistd.h>

using namespace velmora;

namespace {

// Each time the session waits for input (its screen then fully painted and composed) is
// the end of one iteration and the start of the next: the display takes the changed
// parts, as a real display presents them, and presses the next arrow key.
class KeyPressingDisplay final : public Display {
public:
    explicit KeyPressingDisplay(benchmark::State& state) : state_(state) {}

    Clock& SessionClock() override { return clock_; }
    WaitResult WaitForInput(std::optional<Milliseconds>) override
    {
        WindowSystem* windows = WindowSystem::Current();
        benchmark::DoNotOptimize(windows->TakeScreenChanges());
        if (!state_.KeepRunning())
            return WaitResult::Ended;
        // Right and Left by turns, so that every press moves the selection and repaints.
        win::UINT key = right_ ? win::VK_RIGHT : win::VK_LEFT;
        right_ = !right_;
        windows->InjectKey(key, true);
        windows->InjectKey(key, false);
        return WaitResult::Continue;
    }
    void Beep(win::UINT) override {}

private:
    benchmark::State& state_;
    VirtualClock clock_;
    bool right_ = true;
};

void InputToRecomposedScreen(benchmark::State& state)
{
    UseTemplateDriveC("velmora-bench");
    KeyPressingDisplay display(state);
    SessionSettings settings;
    settings.applets = {TEST_APPLET_RECORDER};
    std::ostringstream err;
    RunSession(display, settings, err);
}
BENCHMARK(InputToRecomposedScreen)->Unit(benchmark::kMicrosecond);

// Stops the clock at the first wait for input: the first frame is ready to be shown.
class FirstFrameDisplay final : public Display {
public:
    using Instant = std::chrono::steady_clock::time_point;

    Clock& SessionClock() override { return clock_; }
    WaitResult WaitForInput(std::optional<Milliseconds>) override
    {
        firstFrame_ = std::chrono::steady_clock::now();
        return WaitResult::Ended;
    }
    void Beep(win::UINT) override {}

    Instant FirstFrame() const { return firstFrame_; }

private:
    VirtualClock clock_;
    Instant firstFrame_;
};

void SessionStartToFirstFrame(benchmark::State& state)
{
    UseTemplateDriveC("velmora-bench");
    SessionSettings settings;
    settings.applets = {TEST_APPLET_RECORDER};
    for (auto _ : state) {
        FirstFrameDisplay display;
        std::ostringstream err;
        auto start = std::chrono::steady_clock::now();
        RunSession(display, settings, err);
        state.SetIterationTime(std::chrono::duration<double>(display.FirstFrame() - start).count());
    }
}
BENCHMARK(SessionStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
