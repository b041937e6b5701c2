// The cost of painting a 200 x 80 balloon with its shadow, beside one block copy of the
// same size, the yardstick its goal is given in (at most ten such copies).
#include "Balloon/BalloonPainting.h"
#include "platform/gdi/Gdi.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace velmora;

constexpr int Width = 200;
constexpr int Height = 80;

class MemoryDc {
public:
    MemoryDc()
        : dc_(win::CreateCompatibleDC(win::HDC{})), bitmap_(win::CreateCompatibleBitmap(dc_, Width, Height)),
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

void PaintBalloon(benchmark::State& state)
{
    MemoryDc window;
    ShadowPattern = CreateShadowPattern();
    // MS Sans Serif 8 pt, the hint window's font.
    const win::HFONT font =
        win::CreateFont(-11, 0, 0, 0, win::FW_NORMAL, 0, 0, 0, win::ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    const BalloonGeometry geometry = CalcBalloonGeometry(Width, Height, bpAboveRight, 8);
    for (auto _ : state) {
        PaintBalloonPicture(window.Dc(), Width, Height, geometry, "Lists the programs that Windows runs at start-up",
                            font, win::RGB(0, 0, 0), 0x0080FFFF, 8, bsRoundRect);
        benchmark::ClobberMemory();
    }
    win::DeleteObject(font);
    FreeShadowPattern();
}
BENCHMARK(PaintBalloon);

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
