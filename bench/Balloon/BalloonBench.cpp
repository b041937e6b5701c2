// The cost of painting a 200 x 80 balloon with its shadow, from the window's paint
// message to the finished picture on the screen, beside one block copy of the same size,
// the yardstick its goal is given in (at most ten such copies). PaintBalloonPicture is
// the painting alone, on a memory DC, without the window system's and toolkit's share.
#include "tests/platform/user/TestDisplay.h"

#include "Balloon/BalloonHintWindow.h"
#include "Balloon/BalloonPainting.h"
#include "Balloon/BalloonUnit.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/WindowSystem.h"
#include "toolkit/Units.h"
#include "toolkit/core/Application.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>

namespace {

using namespace velmora;

constexpr int Width = 200;
constexpr int Height = 80;
constexpr const char* Text = "Lists the programs that Windows runs at start-up";

class MemoryDc {
public:
    MemoryDc()
        : dc_(win::CreateCompatibleDC(win::HDC{})),
          bitmap_(win::CreateCompatibleBitmap(dc_, Width, Height)),
          original_(win::SelectObject(dc_, bitmap_))
    {
        win::BITMAP info;
        win::GetObject(bitmap_, sizeof info, &info);
        auto* pixels = static_cast<std::uint32_t*>(info.bmBits);
        for (std::uint32_t i = 0; i < Width * Height; ++i)
            pixels[i] = (i * 2654435761u) & 0x00FFFFFF;
    }
    ~MemoryDc()
    {
        win::SelectObject(dc_, original_);
        win::DeleteObject(bitmap_);
        win::DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    win::HDC Dc() const { return dc_; }

private:
    win::HDC dc_;
    win::HBITMAP bitmap_;
    win::HBITMAP original_;
};

// A headless session with the balloon unit started and a 200 x 80 balloon showing.
class BalloonShowing {
public:
    BalloonShowing() : system_(display_)
    {
        InitializeToolkit(win::HINSTANCE{});
        InitializeBalloonUnit();
        auto* balloon = dynamic_cast<TBalloonHintWindow*>(Application->HintWindow());
        if (!balloon)
            throw std::logic_error("the hint window is no balloon");
        win::SetCursorPos(300, 300);
        test::DrainMessages();
        balloon->ActivateHint(win::RECT{}, Text);
        balloon->SetBounds(balloon->Left(), balloon->Top(), Width, Height);
        test::DrainMessages();
        window_ = balloon->ExistingHandle();
    }
    ~BalloonShowing() { RunExitProcs(); }
    BalloonShowing(const BalloonShowing&) = delete;
    BalloonShowing& operator=(const BalloonShowing&) = delete;

    win::HWND Window() const { return window_; }

private:
    test::TestDisplay display_;
    WindowSystem system_;
    win::HWND window_{};
};

void PaintBalloon(benchmark::State& state)
{
    BalloonShowing session;
    for (auto _ : state) {
        win::InvalidateRect(session.Window(), nullptr, win::TRUE);
        win::UpdateWindow(session.Window());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PaintBalloon);

void PaintBalloonPicture(benchmark::State& state)
{
    MemoryDc window;
    ShadowPattern = CreateShadowPattern();
    // MS Sans Serif 8 pt, the hint window's font.
    const win::HFONT font =
        win::CreateFont(-11, 0, 0, 0, win::FW_NORMAL, 0, 0, 0, win::ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    const BalloonGeometry geometry = CalcBalloonGeometry(Width, Height, bpAboveRight, 8);
    for (auto _ : state) {
        velmora::PaintBalloonPicture(window.Dc(), Width, Height, geometry, Text, font, win::RGB(0, 0, 0), 0x0080FFFF, 8,
                                     bsRoundRect);
        benchmark::ClobberMemory();
    }
    win::DeleteObject(font);
    FreeShadowPattern();
}
BENCHMARK(PaintBalloonPicture);

void BitBltSrcCopy200x80(benchmark::State& state)
{
    MemoryDc source;
    MemoryDc destination;
    for (auto _ : state) {
        win::BitBlt(destination.Dc(), 0, 0, Width, Height, source.Dc(), 0, 0, win::SRCCOPY);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BitBltSrcCopy200x80);

} // namespace
