// A 32-bit bitmap in the display's format: rows top to bottom, one 0x00RRGGBB word a
// pixel (bytes blue, green, red, unused), no padding between rows.
#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/PixelAllocator.h"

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
    Pixel* Row(int y)
    {
        Settle();
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }
    const Pixel* Row(int y) const
    {
        Settle();
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Checked: a point outside reads 0 and ignores the write.
    Pixel At(int x, int y) const { return Contains(x, y) && !blackToLayDown_ ? Row(y)[x] : 0; }
    void Set(int x, int y, Pixel pixel)
    {
        if (Contains(x, y))
            Row(y)[x] = pixel;
    }

    void Fill(Pixel pixel);

    // The caller writes every pixel next, reading none: the black of a new bitmap need
    // not be laid down first.
    void WillOverwriteAll() { blackToLayDown_ = false; }

    std::span<Pixel> Pixels()
    {
        Settle();
        return pixels_;
    }
    std::span<const Pixel> Pixels() const
    {
        Settle();
        return pixels_;
    }

    friend bool operator==(const Bitmap& a, const Bitmap& b)
    {
        a.Settle();
        b.Settle();
        return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_ == b.pixels_;
    }

private:
    // A new bitmap's storage holds whatever its block held: the black is laid down when
    // the pixels are first used.
    void Settle() const
    {
        if (blackToLayDown_)
            LayDownBlack();
    }
    void LayDownBlack() const;

    int width_ = 0;
    int height_ = 0;
    mutable std::vector<Pixel, PixelAllocator<Pixel>> pixels_;
    mutable bool blackToLayDown_ = false;
};

} // namespace velmora
