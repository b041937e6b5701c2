// Reading and writing bitmaps as PNG files, for screenshots and pictures.
#pragma once

#include "platform/gdi/Bitmap.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace velmora {

class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes an 8-bit RGB PNG as the kernel's atomic replacement writes any output file: a
// failure leaves any old file whole, a link is followed, and anything but a regular file
// that may be written (a FIFO, a device, a read-only file) is refused. Throws PngError
// naming the path and the reason.
void WritePng(const Bitmap& bitmap, const std::filesystem::path& path);

// The same with an alpha channel: a pixel is opaque where opaque holds true, fully
// transparent elsewhere; opaque has one entry a pixel, row by row.
void WritePng(const Bitmap& bitmap, const std::filesystem::path& path, const std::vector<bool>& opaque);

// Reads any PNG; transparency is dropped against black. Throws PngError naming the path.
Bitmap ReadPng(const std::filesystem::path& path);

} // namespace velmora
