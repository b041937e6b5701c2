// The window system's speed: message round trips, and composing a full 640 x 480 screen
// of sixty child windows beside a plain copy of the same number of bytes.
#include "bench/platform/user/ScreenOfSixtyChildren.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace win;

using velmora::bench::BenchDisplay;
using velmora::bench::ComposeScreenOfSixtyChildren;
using velmora::bench::DrainMessages;

LRESULT Counting(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        return lParam + 1;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeWindow(const char* className, WNDPROC procedure, DWORD style, RECT rect, HWND parent, HBRUSH background = {})
{
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = className;
    windowClass.hbrBackground = background;
    RegisterClass(&windowClass);
    return CreateWindow(className, "", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        parent, HMENU{}, HINSTANCE{}, nullptr);
}

void SendMessageRoundTrip(benchmark::State& state)
{
    BenchDisplay display;
    velmora::WindowSystem system(display);
    HWND hwnd = MakeWindow("Counting", Counting, WS_POPUP, {0, 0, 10, 10}, HWND{});
    LPARAM value = 0;
    for (auto _ : state)
        value = SendMessage(hwnd, WM_USER, 0, value);
    benchmark::DoNotOptimize(value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SendMessageRoundTrip);

void PostGetDispatchRoundTrip(benchmark::State& state)
{
    BenchDisplay display;
    velmora::WindowSystem system(display);
    HWND hwnd = MakeWindow("Counting", Counting, WS_POPUP, {0, 0, 10, 10}, HWND{});
    DrainMessages();
    MSG message;
    for (auto _ : state) {
        PostMessage(hwnd, WM_USER, 0, 1);
        GetMessage(&message, HWND{}, 0, 0);
        benchmark::DoNotOptimize(DispatchMessage(&message));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PostGetDispatchRoundTrip);

BENCHMARK(ComposeScreenOfSixtyChildren)->Unit(benchmark::kMicrosecond);

void CopyScreenWithMemcpy(benchmark::State& state)
{
    std::vector<std::uint32_t> from(640 * 480, 0x00C0C0C0);
    std::vector<std::uint32_t> to(640 * 480);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 4);
}
BENCHMARK(CopyScreenWithMemcpy)->Unit(benchmark::kMicrosecond);

} // namespace
