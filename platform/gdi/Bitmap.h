// A 32-bit bitmap in the display's format: rows top to bottom, one 0x00RRGGBB word a
// pixel (bytes blue, green, red, unused), no padding between rows.
#pragma once

#include "platform/gdi/Color.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

using Pixel = std::uint32_t;

constexpr Pixel PixelFromColor(win::COLORREF color)
{
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

constexpr win::COLORREF ColorFromPixel(Pixel pixel)
{
    return (pixel >> 16 & 0xFF) | (pixel & 0xFF00) | (pixel & 0xFF) << 16;
}

class Bitmap {
public:
    static constexpr int MaxSide = 32767;
    static constexpr std::int64_t MaxPixels = std::int64_t{1} << 26;

    // Black. Throws std::length_error for a negative side, a side above MaxSide or more
    // than MaxPixels pixels; 0 x 0 and other empty sizes are fine.
    Bitmap(int width, int height);
    Bitmap() : Bitmap(0, 0) {}

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Unchecked: 0 <= y < Height().
    Pixel* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Checked: a point outside reads 0 and ignores the write.
    Pixel At(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0; }
    void Set(int x, int y, Pixel pixel)
    {
        if (Contains(x, y))
            Row(y)[x] = pixel;
    }

    void Fill(Pixel pixel);

    std::span<Pixel> Pixels() { return pixels_; }
    std::span<const Pixel> Pixels() const { return pixels_; }

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

} // namespace velmora
