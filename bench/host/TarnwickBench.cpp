// The Velmora dialog's two waits as the user meets them, beside the yardsticks they are
// judged by: opening (CPL_DBLCLK until the first composed frame, the four profile files
// read afresh) against composing a screen of sixty children, and OK (the 24 profile
// writes, the broadcast, up to the restart question) against one durable write of a 4 KB
// WIN.INI. Both yardsticks are linked into this run from their own benchmark sources.
#include "host/AppletLibrary.h"
#include "host/DriveC.h"
#include "host/InstallLayout.h"
#include "platform/kernel/DriveTable.h"
#include "platform/kernel/ProfileStore.h"
#include "platform/kernel/VirtualClock.h"
#include "platform/kernel/WindowsDirectory.h"
#include "platform/user/WinUser.h"
#include "platform/user/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

using namespace velmora;
using Instant = std::chrono::steady_clock::time_point;

constexpr auto ControlPanel = static_cast<win::HWND>(0x2345);

// A drive C made from the template once for the whole run.
void PrepareTarnwickDrive()
{
    static const std::filesystem::path driveC = [] {
        std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("velmora-tarnwick-bench-" + std::to_string(::getpid())) / "drive_c";
        EnsureDriveC(folder, FindResourceFolder() / "drive_c");
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(driveC.parent_path(), error);
        });
        return folder;
    }();
    SessionDrives().Set('C', driveC);
    SetWindowsDirectory("C:\\WINDOWS");
}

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
    PrepareTarnwickDrive();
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

void OkAppliesAllRows(benchmark::State& state)
{
    PrepareTarnwickDrive();
    ScriptedDisplay display;
    WindowSystem system(display);
    AppletLibrary library(TARNWICK_LIBRARY, ControlPanel);
    Instant pressed;
    Instant asked;
    display.onWait = [&] {
        if (win::FindWindow("TMessageForm", "Confirm") != win::HWND{}) {
            asked = std::chrono::steady_clock::now();
            PressKey(win::VK_ESCAPE);  // No
        } else if (win::FindWindow("TForm1", "Velmora") != win::HWND{}) {
            pressed = std::chrono::steady_clock::now();
            PressKey(win::VK_RETURN);  // OK, the default button
        }
    };
    for (auto _ : state) {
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
