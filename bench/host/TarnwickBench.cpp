// The Velmora dialog's two waits as the user meets them, beside the yardsticks they are
// judged by: opening (CPL_DBLCLK until the first composed frame, the four profile files
// read afresh) against composing a screen of sixty children, and OK (the 24 profile
// writes, the broadcast, up to the restart question) against one durable write of a 4 KB
// WIN.INI. Both yardsticks are linked into this run from their own benchmark sources.
#include "bench/host/TemplateDriveC.h"
#include "host/AppletLibrary.h"
#include "platform/kernel/DriveTable.h"
#include "platform/kernel/ProfileStore.h"
#include "platform/kernel/VirtualClock.h"
#include "platform/kernel/WindowsDirectory.h"
#include "platform/user/WinUser.h"
#include "platform/user/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace velmora;
using Instant = std::chrono::steady_clock::time_point;

constexpr auto ControlPanel = static_cast<win::HWND>(0x2345);

void PressKey(win::UINT key)
{
    WindowSystem::Current()->InjectKey(key, true);
    WindowSystem::Current()->InjectKey(key, false);
}

// Each wait for input (the screen then painted and composed) is handed to the benchmark,
// which notes the time and answers with the next key.
class ScriptedDisplay final : public Display {
public:
    using OnWait = std::function<void()>;

    Clock& SessionClock() override { return clock_; }
    WaitResult WaitForInput(std::optional<Milliseconds>) override
    {
        benchmark::DoNotOptimize(WindowSystem::Current()->TakeScreenChanges());
        if (onWait)
            onWait();
        return WaitResult::Continue;
    }
    void Beep(win::UINT) override {}

    OnWait onWait;

private:
    VirtualClock clock_;
};

double Seconds(Instant from, Instant to)
{
    return std::chrono::duration<double>(to - from).count();
}

void OpenVelmoraToFirstFrame(benchmark::State& state)
{
    UseTemplateDriveC("velmora-tarnwick-bench");
    ScriptedDisplay display;
    WindowSystem system(display);
    AppletLibrary library(TARNWICK_LIBRARY, ControlPanel);
    Instant firstFrame;
    bool framed = false;
    display.onWait = [&] {
        if (framed)
            return;
        firstFrame = std::chrono::steady_clock::now();
        framed = true;
        PressKey(win::VK_ESCAPE);
    };
    for (auto _ : state) {
        ProfileStore::Session().Forget();
        framed = false;
        Instant start = std::chrono::steady_clock::now();
        library.Open(0);
        state.SetIterationTime(Seconds(start, firstFrame));
    }
}
BENCHMARK(OpenVelmoraToFirstFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The three files as the template has them, put back before each OK so that every row
// whose stored spelling differs from the catalogue's is really written again.
class RestoredFiles {
public:
    RestoredFiles()
    {
        for (const char* name : {"WIN.INI", "SYSTEM.INI", "PROGMAN.INI"}) {
            std::filesystem::path file = *SessionDrives().Folder('C') / "WINDOWS" / name;
            std::ifstream in(file, std::ios::binary);
            files_.push_back({file, std::string(std::istreambuf_iterator<char>(in), {})});
        }
    }
    void PutBack() const
    {
        for (const auto& [file, content] : files_)
            std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        ProfileStore::Session().Forget();
    }

private:
    std::vector<std::pair<std::filesystem::path, std::string>> files_;
};

void OkAppliesAllRows(benchmark::State& state)
{
    UseTemplateDriveC("velmora-tarnwick-bench");
    // Taken once for the run: the benchmark is entered again for each repetition, after
    // earlier OKs rewrote the files, and those bytes would leave the next OKs nothing to write.
    static const RestoredFiles original;
    // What each OK keeps goes with the run's folder, not into the user's own backup store.
    ::setenv("XDG_STATE_HOME", (SessionDrives().Folder('C')->parent_path() / "state").c_str(), 1);
    ScriptedDisplay display;
    WindowSystem system(display);
    AppletLibrary library(TARNWICK_LIBRARY, ControlPanel);
    Instant pressed;
    Instant asked;
    display.onWait = [&] {
        if (win::FindWindow("TMessageForm", "Confirm") != win::HWND{}) {
            asked = std::chrono::steady_clock::now();
            PressKey(win::VK_ESCAPE); // No
        } else if (win::FindWindow("TForm1", "Velmora") != win::HWND{}) {
            pressed = std::chrono::steady_clock::now();
            PressKey(win::VK_RETURN); // OK, the default button
        }
    };
    for (auto _ : state) {
        original.PutBack();
        library.Open(0);
        state.SetIterationTime(Seconds(pressed, asked));
    }
}
BENCHMARK(OkAppliesAllRows)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What the Control Panel waits for when it loads the library: loading and starting it,
// CPL_INIT, CPL_GETCOUNT and CPL_NEWINQUIRE, then CPL_STOP, CPL_EXIT, WEP and unloading.
void LoadAndUnloadTarnwick(benchmark::State& state)
{
    for (auto _ : state) {
        AppletLibrary library(TARNWICK_LIBRARY, ControlPanel);
        benchmark::DoNotOptimize(library.Applets().data());
        library.Unload();
    }
}
BENCHMARK(LoadAndUnloadTarnwick)->Unit(benchmark::kMicrosecond);

} // namespace
