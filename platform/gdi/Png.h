// Reading and writing bitmaps as PNG files, for screenshots and pictures.
#pragma once

#include "platform/gdi/Bitmap.h"

#include <filesystem>
#include <stdexcept>

namespace velmora {

class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes an 8-bit RGB PNG. The file is written beside its final name and renamed over
// it, so a failure leaves any old file whole. Throws PngError naming the path.
void WritePng(const Bitmap& bitmap, const std::filesystem::path& path);

// Reads any PNG; transparency is dropped against black. Throws PngError naming the path.
Bitmap ReadPng(const std::filesystem::path& path);

} // namespace velmora
