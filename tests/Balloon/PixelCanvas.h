// A memory DC on a bitmap of its own standing in for a window, with its pixels read and
// written as COLORREFs through the bitmap's bits, for the balloon's pixel tests.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <vector>

namespace velmora::test {

class PixelCanvas {
public:
    PixelCanvas(int width, int height);
    ~PixelCanvas();
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    win::HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    win::COLORREF At(int x, int y) const;
    void Set(int x, int y, win::COLORREF color);

    // Every pixel, row by row.
    std::vector<win::COLORREF> Snapshot() const;
    void Load(const std::vector<win::COLORREF>& pixels);

private:
    std::uint32_t* Bits() const;

    int width_;
    int height_;
    win::HDC dc_{};
    win::HBITMAP bitmap_{};
    win::HBITMAP original_{};
};

// "MS Sans Serif" at 8 points, the hint window's font: at 96 dots an inch a character
// height of 11 pixels (asked for as -11), the face's 13-pixel cell.
win::HFONT CreateHintFont();

// Random colours from `seed`, none of them in `avoid`.
std::vector<win::COLORREF> RandomPixels(int width, int height, unsigned seed, const std::vector<win::COLORREF>& avoid);

// A seed for a test's random input: the number in the environment variable SeedVariable
// when it is set, to repeat a failure whose seed the test printed, else a fresh one.
inline constexpr const char* SeedVariable = "VELMORA_TEST_SEED";
unsigned FreshSeed();

} // namespace velmora::test
