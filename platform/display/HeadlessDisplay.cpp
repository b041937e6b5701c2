// Running a script against the window system, one command per wait for input.
#include "platform/display/HeadlessDisplay.h"

#include "platform/display/ScriptInput.h"
#include "platform/display/WindowDump.h"
#include "platform/display/WindowTree.h"
#include "platform/gdi/Png.h"
#include "platform/user/WindowSystem.h"

#include <stdexcept>

namespace velmora {

HeadlessDisplay::HeadlessDisplay(std::vector<ScriptCommand> script) : script_(std::move(script)) {}

WaitResult HeadlessDisplay::WaitForInput(std::optional<Milliseconds> deadline)
{
    while (true) {
        if (waitUntil_) {
            // A timer due before the wait is over fires at its own time, and the wait goes
            // on at the next call.
            if (deadline && *deadline < *waitUntil_) {
                clock_.AdvanceTo(*deadline);
                return WaitResult::Continue;
            }
            clock_.AdvanceTo(*waitUntil_);
            waitUntil_.reset();
            return WaitResult::Continue;
        }
        if (failure_ || next_ == script_.size())
            return WaitResult::Ended;
        const ScriptCommand& command = script_[next_++];
        if (command.verb == ScriptVerb::Quit)
            return WaitResult::Ended;
        if (Run(command))
            return WaitResult::Continue;
    }
}

void HeadlessDisplay::Beep(win::UINT type)
{
    beeps_.push_back(type);
}

bool HeadlessDisplay::Run(const ScriptCommand& command)
{
    switch (command.verb) {
    case ScriptVerb::Wait:
        waitUntil_ = clock_.Now() + command.milliseconds;
        return false;
    case ScriptVerb::Screenshot:
    case ScriptVerb::Dump:
        Output(command);
        return false;
    default:
        if (WindowSystem* windows = WindowSystem::Current())
            InjectScriptInput(*windows, command);
        return true;
    }
}

void HeadlessDisplay::Output(const ScriptCommand& command)
{
    WindowSystem* windows = WindowSystem::Current();
    try {
        if (windows == nullptr)
            throw std::runtime_error("there is no screen");
        if (command.verb == ScriptVerb::Screenshot)
            WritePng(windows->Screen(), command.text);
        else
            WriteDump(WindowTreeToJson(ReadWindowTree()), command.text);
    } catch (const std::exception& error) {
        failure_ = "line " + std::to_string(command.line) + ": " + error.what();
    }
}

} // namespace velmora
