// Speed of the raster operations the balloon's shadow uses, over a 640 x 480 bitmap,
// beside a plain memcpy of the same bytes, and of DrawText on a hint of 255 characters.
#include "platform/gdi/FontLibrary.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace win;

constexpr int Width = 640;
constexpr int Height = 480;
// The 64-bit type matters because it is multiplied by the iteration count: one pass is 1,228,800
// bytes, so an int total would overflow after 1,747 passes.
constexpr std::int64_t Bytes = std::int64_t{Width} * Height * 4;

class MemoryDc {
public:
    MemoryDc(int width, int height)
        : dc_(CreateCompatibleDC(HDC{})),
          bitmap_(CreateCompatibleBitmap(dc_, width, height)),
          old_(SelectObject(dc_, bitmap_))
    {
        auto pixels = velmora::GetBitmapObject(bitmap_)->Pixels();
        // A repeatable scatter of values, so every run works on the same picture; the mask keeps
        // the top byte zero, as in pixel 1, which becomes 0x3779B1.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<velmora::Pixel>(i * 2654435761u) & 0x00FFFFFF;
    }
    // The bitmap must leave the DC before it is deleted, so the one selected at first goes back in
    // before anything is freed.
    ~MemoryDc()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    HBITMAP Bitmap() const { return bitmap_; }

private:
    // Keep this order: members are initialised as declared, the bitmap is made from dc_, and old_
    // comes from selecting that bitmap.
    HDC dc_;
    HBITMAP bitmap_;
    HBITMAP old_;
};

void BM_Memcpy(benchmark::State& state)
{
    std::vector<std::uint32_t> source(static_cast<std::size_t>(Width) * Height, 0x123456);
    std::vector<std::uint32_t> destination(source.size());
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), static_cast<std::size_t>(Bytes));
        // Makes the compiler assume the copied bytes are read, so it cannot drop the copy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * Bytes);
}
BENCHMARK(BM_Memcpy);

// Both bitmaps are made before the loop, so only the block transfer is timed.
void BitBltWith(benchmark::State& state, DWORD rop)
{
    MemoryDc source(Width, Height);
    MemoryDc destination(Width, Height);
    for (auto _ : state) {
        BitBlt(destination.Dc(), 0, 0, Width, Height, source.Dc(), 0, 0, rop);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * Bytes);
}

void BM_BitBltSrcCopy(benchmark::State& state)
{
    BitBltWith(state, SRCCOPY);
}
void BM_BitBltSrcAnd(benchmark::State& state)
{
    BitBltWith(state, SRCAND);
}
void BM_BitBltSrcPaint(benchmark::State& state)
{
    BitBltWith(state, SRCPAINT);
}
BENCHMARK(BM_BitBltSrcCopy);
BENCHMARK(BM_BitBltSrcAnd);
BENCHMARK(BM_BitBltSrcPaint);

void BM_PatBltDestinationAndPattern(benchmark::State& state)
{
    MemoryDc destination(Width, Height);
    MemoryDc pattern(8, 8);
    // Replaces the constructor's scatter with a one-pixel checkerboard: (0, 0) is black, (1, 0)
    // white.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixel(pattern.Dc(), x, y, (x + y) % 2 == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    HBRUSH brush = CreatePatternBrush(pattern.Bitmap());
    HBRUSH old = SelectObject(destination.Dc(), brush);
    for (auto _ : state) {
        // ANDs the brush into the bitmap: black clears a pixel, white keeps it, so later passes
        // leave the picture unchanged.
        PatBlt(destination.Dc(), 0, 0, Width, Height, 0x00A000C9);
        benchmark::ClobberMemory();
    }
    SelectObject(destination.Dc(), old);
    DeleteObject(brush);
    state.SetBytesProcessed(state.iterations() * Bytes);
}
BENCHMARK(BM_PatBltDestinationAndPattern);

// A hint text of exactly 255 characters, the longest a profile text can be.
std::string HintText()
{
    std::string text = "This is the name of the Program that Windows will first Start upon starting Windows. The "
                       "program specified here then becomes the Windows \"SHELL\". When you Exit the Shell "
                       "Application, You Exit Windows. It is read from SYSTEM.INI at start.";
    // The literal has 237 characters, so 18 full stops are added; a longer one would be cut.
    text.resize(255, '.');
    return text;
}

class HintDc : public MemoryDc {
public:
    HintDc() : MemoryDc(200, 400)
    {
        font_ = CreateFont(velmora::HeightFromPoints(8), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                           "MS Sans Serif");
        old_ = SelectObject(Dc(), font_);
        SetBkMode(Dc(), TRANSPARENT);
    }
    // Runs before the base destructor, so the DC still exists while the font is taken out of it.
    ~HintDc()
    {
        SelectObject(Dc(), old_);
        DeleteObject(font_);
    }

private:
    HFONT font_;
    HFONT old_;
};

void BM_DrawTextMeasureHint(benchmark::State& state)
{
    HintDc dc;
    const std::string text = HintText();
    for (auto _ : state) {
        // Made afresh each pass, since DT_CALCRECT writes the measured size back into it.
        RECT rect{0, 0, 117, 0};
        benchmark::DoNotOptimize(DrawText(dc.Dc(), text, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX));
    }
}
BENCHMARK(BM_DrawTextMeasureHint);

void BM_DrawTextDrawHint(benchmark::State& state)
{
    HintDc dc;
    const std::string text = HintText();
    for (auto _ : state) {
        // Also 117 wide (127 - 10), so lines wrap as in the measuring benchmark, and it lies
        // inside the 200 x 400 bitmap.
        RECT rect{10, 10, 127, 390};
        benchmark::DoNotOptimize(DrawText(dc.Dc(), text, &rect, DT_WORDBREAK | DT_NOPREFIX));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawTextDrawHint);

} // namespace
