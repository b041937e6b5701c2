// What the Control Panel waits for when it loads libtarnwick.so: the library loaded and
// started (its module found, its icon made), CPL_INIT, CPL_GETCOUNT and CPL_NEWINQUIRE,
// then CPL_STOP, CPL_EXIT, WEP and the library unloaded again.
#include "host/AppletLibrary.h"

#include <benchmark/benchmark.h>

namespace {

constexpr auto ControlPanel = static_cast<win::HWND>(0x2345);

void LoadAndUnloadTarnwick(benchmark::State& state)
{
    for (auto _ : state) {
        velmora::AppletLibrary library(TARNWICK_LIBRARY, ControlPanel);
        benchmark::DoNotOptimize(library.Applets().data());
        library.Unload();
    }
}
BENCHMARK(LoadAndUnloadTarnwick)->Unit(benchmark::kMicrosecond);

} // namespace
