// A headless display for the window system's tests: a virtual clock and a list of steps
// that it runs one at a time whenever a task waits for input (input to inject, time to
// pass, checks to make while the session is idle). With no step left it ends the
// session, so GetMessage answers WM_QUIT and a test's loop comes to its end.
#pragma once

#include "platform/kernel/VirtualClock.h"
#include "platform/user/Display.h"
#include "platform/user/WindowSystem.h"

#include <deque>
#include <functional>
#include <vector>

namespace velmora::test {

class TestDisplay : public Display {
public:
    using Step = std::function<void(WindowSystem&)>;

    Clock& SessionClock() override { return clock_; }
    WaitResult WaitForInput(std::optional<Milliseconds> deadline) override;
    void Beep(win::UINT type) override { beeps_.push_back(type); }

    // Steps run in order, one each time the session is idle.
    void Then(Step step) { steps_.push_back({std::move(step), 0, std::nullopt}); }
    // Lets time pass, stopping at every timer due on the way.
    void Wait(Milliseconds milliseconds) { steps_.push_back({nullptr, milliseconds, std::nullopt}); }
    void Click(int x, int y, PointerButton button = PointerButton::Left);
    void Move(int x, int y);
    // A key with modifiers held around it (Alt+H is Key('H', {VK_MENU})).
    void Key(win::UINT virtualKey, std::vector<win::UINT> modifiers = {});

    VirtualClock& TheClock() { return clock_; }
    const std::vector<win::UINT>& Beeps() const { return beeps_; }
    int IdleCount() const { return idleCount_; }
    bool Finished() const { return steps_.empty(); }

private:
    struct Pending {
        Step step;
        Milliseconds wait = 0;
        std::optional<Milliseconds> until;
    };

    VirtualClock clock_;
    std::deque<Pending> steps_;
    std::vector<win::UINT> beeps_;
    int idleCount_ = 0;
};

// Retrieves and dispatches messages until the queue is empty, without waiting.
void DrainMessages();
// Runs a GetMessage loop until WM_QUIT (for a TestDisplay: until its steps run out).
void RunMessageLoop();

} // namespace velmora::test
