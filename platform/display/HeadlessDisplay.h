// The display of a session without a window: time is a virtual clock and input comes
// from a script, one command at a time, whenever the window system has nothing else to
// do. Screenshots and dumps are taken at those moments, when the screen is fully painted.
// When the script runs out (or says quit) the session ends.
#pragma once

#include "platform/display/ScriptCommand.h"
#include "platform/kernel/VirtualClock.h"
#include "platform/user/Display.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {

class HeadlessDisplay final : public Display {
public:
    explicit HeadlessDisplay(std::vector<ScriptCommand> script = {});

    Clock& SessionClock() override { return clock_; }
    WaitResult WaitForInput(std::optional<Milliseconds> deadline) override;
    void Beep(win::UINT type) override;

    // More commands after those given, as a test or a benchmark goes along.
    void Append(ScriptCommand command) { script_.push_back(std::move(command)); }
    bool ScriptDone() const { return next_ == script_.size() && !waitUntil_; }

    // Why the script stopped early: a screenshot or dump that could not be written, with
    // its line. The session has then ended.
    const std::optional<std::string>& Failure() const { return failure_; }

    // MessageBeep types in the order they sounded.
    const std::vector<win::UINT>& Beeps() const { return beeps_; }

private:
    // Runs an output command, or injects input; true when the window system must now
    // look at its queues again.
    bool Run(const ScriptCommand& command);
    void Output(const ScriptCommand& command);

    VirtualClock clock_;
    std::vector<ScriptCommand> script_;
    std::size_t next_ = 0;
    std::optional<Milliseconds> waitUntil_;
    std::optional<std::string> failure_;
    std::vector<win::UINT> beeps_;
};

} // namespace velmora
