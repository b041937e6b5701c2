// Storage of 32-bit bitmaps.
#include "platform/gdi/Bitmap.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace velmora {

Bitmap::Bitmap(int width, int height)
{
    if (width < 0 || height < 0 || width > MaxSide || height > MaxSide ||
        static_cast<std::int64_t>(width) * height > MaxPixels) {
        throw std::length_error("a bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                                " pixels cannot be made");
    }
    width_ = width;
    height_ = height;
    pixels_.resize(static_cast<std::size_t>(width) * height);
    blackToLayDown_ = !pixels_.empty();
}

void Bitmap::Fill(Pixel pixel)
{
    blackToLayDown_ = false;
    std::fill(pixels_.begin(), pixels_.end(), pixel);
}

void Bitmap::LayDownBlack() const
{
    blackToLayDown_ = false;
    std::fill(pixels_.begin(), pixels_.end(), Pixel{0});
}

} // namespace velmora
