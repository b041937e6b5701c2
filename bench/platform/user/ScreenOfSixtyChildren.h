// The yardstick of the window system's and the toolkit's speed goals: composing a full
// 640 x 480 screen of sixty painting child windows. Each bench that states a goal in
// compositions runs it beside its own cases, so that both are measured on one machine in
// one run.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/kernel/VirtualClock.h"
#include "platform/user/WindowSystem.h"

#include <benchmark/benchmark.h>

namespace velmora::bench {

// A display that never waits: a bench drains the queue itself and injects its own input.
class BenchDisplay : public Display {
public:
    Clock& SessionClock() override { return clock_; }
    WaitResult WaitForInput(std::optional<Milliseconds>) override { return WaitResult::Ended; }
    void Beep(win::UINT) override {}

private:
    VirtualClock clock_;
};

// Handles every queued message, WM_PAINT included, so the screen is fully composed when
// it returns.
inline void DrainMessages()
{
    win::MSG message;
    while (win::PeekMessage(&message, win::HWND{}, 0, 0, win::PM_REMOVE)) {
        win::TranslateMessage(&message);
        win::DispatchMessage(&message);
    }
}

// Each child paints its client: a background, a frame and a line of text, about what a
// control draws.
inline win::LRESULT PaintingChild(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (message != win::WM_PAINT)
        return win::DefWindowProc(hwnd, message, wParam, lParam);
    win::PAINTSTRUCT paint;
    win::HDC dc = win::BeginPaint(hwnd, &paint);
    win::RECT client;
    win::GetClientRect(hwnd, &client);
    win::FrameRect(dc, &client, win::GetStockBrush(win::BLACK_BRUSH));
    win::InflateRect(&client, -4, -4);
    win::SetBkMode(dc, win::TRANSPARENT);
    win::DrawText(dc, "Control", -1, &client, win::DT_SINGLELINE | win::DT_CENTER | win::DT_VCENTER);
    win::EndPaint(hwnd, &paint);
    return 0;
}

inline win::HWND MakeScreenOfSixtyChildren()
{
    win::WNDCLASS top{};
    top.lpfnWndProc = win::DefWindowProc;
    top.lpszClassName = "Top";
    top.hbrBackground = win::HBRUSH(win::COLOR_BTNFACE + 1);
    win::RegisterClass(&top);
    win::HWND topWindow = win::CreateWindow("Top", "", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 640, 480, win::HWND{},
                                            win::HMENU{}, win::HINSTANCE{}, nullptr);
    win::WNDCLASS child{};
    child.lpfnWndProc = PaintingChild;
    child.lpszClassName = "Child";
    child.hbrBackground = win::HBRUSH(win::COLOR_WINDOW + 1);
    win::RegisterClass(&child);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 10; ++column)
            win::CreateWindow("Child", "", win::WS_CHILD | win::WS_VISIBLE, column * 64, row * 80, 64, 80, topWindow,
                              win::HMENU{}, win::HINSTANCE{}, nullptr);
    return topWindow;
}

inline void ComposeScreenOfSixtyChildren(benchmark::State& state)
{
    BenchDisplay display;
    WindowSystem system(display, 640, 480);
    MakeScreenOfSixtyChildren();
    DrainMessages();
    for (auto _ : state) {
        win::InvalidateRect(win::HWND{}, nullptr, win::TRUE); // every window, the whole screen
        DrainMessages();
        system.TakeScreenChanges();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 4);
}

} // namespace velmora::bench
