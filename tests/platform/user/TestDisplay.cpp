// The test display keeps a wait's end time, so that a wait interrupted by a timer resumes
// towards the same end.
#include "TestDisplay.h"

namespace velmora::test {

// Each wait consumes the front of the step queue: an action step is removed and run, while a pause
// moves the virtual clock and may take several calls. Click, Move and Key only queue an action
// through Then, so their input is injected once a task waits and not when the test calls them.
WaitResult TestDisplay::WaitForInput(std::optional<Milliseconds> deadline)
{
    ++idleCount_;
    if (steps_.empty())
        return WaitResult::Ended;
    Pending& next = steps_.front();
    if (!next.step) {
        // Set on the first call only: a pause of 2000 begun at 0 and cut short at 300 still aims
        // at 2000, not 2300.
        if (!next.until)
            next.until = clock_.Now() + next.wait;
        if (deadline && *deadline < *next.until) {
            clock_.AdvanceTo(*deadline);
            return WaitResult::Continue;
        }
        clock_.AdvanceTo(*next.until);
        steps_.pop_front();
        return WaitResult::Continue;
    }
    // Taken off the queue before it runs, so a wait reached from inside the step meets the
    // following step and not this one again.
    Step step = std::move(next.step);
    steps_.pop_front();
    step(*WindowSystem::Current());
    return WaitResult::Continue;
}

void TestDisplay::Click(int x, int y, PointerButton button)
{
    Then([=](WindowSystem& system) {
        system.InjectMouseMove(x, y);
        system.InjectMouseButton(x, y, button, true);
        system.InjectMouseButton(x, y, button, false);
    });
}

void TestDisplay::Move(int x, int y)
{
    Then([=](WindowSystem& system) { system.InjectMouseMove(x, y); });
}

void TestDisplay::Key(win::UINT virtualKey, std::vector<win::UINT> modifiers)
{
    Then([=](WindowSystem& system) {
        for (win::UINT modifier : modifiers)
            system.InjectKey(modifier, true);
        system.InjectKey(virtualKey, true);
        system.InjectKey(virtualKey, false);
        // Released in reverse, so that the modifiers nest around the key.
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
            system.InjectKey(*it, false);
    });
}

void DrainMessages()
{
    win::MSG message;
    while (win::PeekMessage(&message, win::HWND{}, 0, 0, win::PM_REMOVE)) {
        if (message.message == win::WM_QUIT)
            break;
        win::TranslateMessage(&message);
        win::DispatchMessage(&message);
    }
}

void RunMessageLoop()
{
    win::MSG message;
    while (win::GetMessage(&message, win::HWND{}, 0, 0)) {
        win::TranslateMessage(&message);
        win::DispatchMessage(&message);
    }
}

} // namespace velmora::test
