// The balloon tests' canvas.
#include "tests/Balloon/PixelCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <stdexcept>

namespace velmora::test {
namespace {

// Bitmap bits are 0x00RRGGBB words; a COLORREF is 0x00BBGGRR.
constexpr std::uint32_t SwapRedBlue(std::uint32_t value)
{
    return (value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF);
}

} // namespace

PixelCanvas::PixelCanvas(int width, int height) : width_(width), height_(height)
{
    dc_ = win::CreateCompatibleDC(win::HDC{});
    bitmap_ = win::CreateCompatibleBitmap(dc_, width, height);
    if (dc_ == win::HDC{} || bitmap_ == win::HBITMAP{})
        throw std::runtime_error("the test canvas cannot be made");
    original_ = win::SelectObject(dc_, bitmap_);
}

PixelCanvas::~PixelCanvas()
{
    win::SelectObject(dc_, original_);
    win::DeleteDC(dc_);
    win::DeleteObject(bitmap_);
}

std::uint32_t* PixelCanvas::Bits() const
{
    win::BITMAP info;
    win::GetObject(bitmap_, sizeof info, &info);
    return static_cast<std::uint32_t*>(info.bmBits);
}

win::COLORREF PixelCanvas::At(int x, int y) const
{
    return SwapRedBlue(Bits()[y * width_ + x]);
}

void PixelCanvas::Set(int x, int y, win::COLORREF color)
{
    Bits()[y * width_ + x] = SwapRedBlue(color);
}

std::vector<win::COLORREF> PixelCanvas::Snapshot() const
{
    const std::uint32_t* bits = Bits();
    std::vector<win::COLORREF> pixels(static_cast<std::size_t>(width_) * height_);
    std::transform(bits, bits + pixels.size(), pixels.begin(), SwapRedBlue);
    return pixels;
}

void PixelCanvas::Load(const std::vector<win::COLORREF>& pixels)
{
    std::transform(pixels.begin(), pixels.end(), Bits(), SwapRedBlue);
}

win::HFONT CreateHintFont()
{
    return win::CreateFont(-11, 0, 0, 0, win::FW_NORMAL, 0, 0, 0, win::ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
}

std::vector<win::COLORREF> RandomPixels(int width, int height, unsigned seed, const std::vector<win::COLORREF>& avoid)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<win::COLORREF> colors(0, 0xFFFFFF);
    std::vector<win::COLORREF> pixels(static_cast<std::size_t>(width) * height);
    for (win::COLORREF& pixel : pixels) {
        do {
            pixel = colors(random);
        } while (std::find(avoid.begin(), avoid.end(), pixel) != avoid.end());
    }
    return pixels;
}

unsigned FreshSeed()
{
    if (const char* given = std::getenv(SeedVariable))
        return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
    return std::random_device{}();
}

} // namespace velmora::test
