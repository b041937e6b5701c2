// The window system's speed: message round trips, and composing a full 640 x 480 screen
// of sixty child windows beside a plain copy of the same number of bytes.
#include "platform/gdi/Gdi.h"
#include "platform/kernel/VirtualClock.h"
#include "platform/user/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace win;

class BenchDisplay : public velmora::Display {
public:
    velmora::Clock& SessionClock() override { return clock_; }
    velmora::WaitResult WaitForInput(std::optional<velmora::Milliseconds>) override { return velmora::WaitResult::Ended; }
    void Beep(UINT) override {}

private:
    velmora::VirtualClock clock_;
};

LRESULT Counting(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        return lParam + 1;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Each child paints its client: a background, a frame and a line of text, about what a
// control draws.
LRESULT Painting(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    FrameRect(dc, &client, GetStockBrush(BLACK_BRUSH));
    InflateRect(&client, -4, -4);
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, "Control", -1, &client, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    EndPaint(hwnd, &paint);
    return 0;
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

void DrainMessages()
{
    MSG message;
    while (PeekMessage(&message, HWND{}, 0, 0, PM_REMOVE))
        DispatchMessage(&message);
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

void ComposeScreenOfSixtyChildren(benchmark::State& state)
{
    BenchDisplay display;
    velmora::WindowSystem system(display, 640, 480);
    HWND top = MakeWindow("Top", DefWindowProc, WS_POPUP | WS_VISIBLE, {0, 0, 640, 480}, HWND{},
                          HBRUSH(COLOR_BTNFACE + 1));
    WNDCLASS child{};
    child.lpfnWndProc = Painting;
    child.lpszClassName = "Child";
    child.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    RegisterClass(&child);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 10; ++column)
            CreateWindow("Child", "", WS_CHILD | WS_VISIBLE, column * 64, row * 80, 64, 80, top, HMENU{}, HINSTANCE{},
                         nullptr);
    DrainMessages();
    for (auto _ : state) {
        InvalidateRect(HWND{}, nullptr, TRUE);  // every window, the whole screen
        DrainMessages();
        system.TakeScreenChanges();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 4);
}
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
