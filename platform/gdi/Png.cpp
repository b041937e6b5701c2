// PNG files through libpng's simplified interface, which reports errors as results
// instead of jumping out of our frames.
#include "platform/gdi/Png.h"

#include "platform/kernel/AtomicFile.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace velmora {

namespace {

std::string Quoted(const std::filesystem::path& path)
{
    return "\"" + path.string() + "\"";
}

} // namespace

// The picture is encoded completely in memory before the path is touched, so an encoding error
// leaves the file system as it was.
void WritePng(const Bitmap& bitmap, const std::filesystem::path& path)
{
    if (bitmap.Width() == 0 || bitmap.Height() == 0)
        throw PngError("cannot write " + Quoted(path) + ": a PNG image cannot be empty");
    std::vector<unsigned char> rgb(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height() * 3);
    std::size_t at = 0;
    for (Pixel pixel : bitmap.Pixels()) {
        // The casts keep the low eight bits, so 0x00123456 becomes 0x12, 0x34, 0x56 and the top
        // byte is dropped.
        rgb[at++] = static_cast<unsigned char>(pixel >> 16);
        rgb[at++] = static_cast<unsigned char>(pixel >> 8);
        rgb[at++] = static_cast<unsigned char>(pixel);
    }
    png_image image;
    // libpng needs its control structure zeroed before use, the opaque pointer above all.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.Width());
    image.height = static_cast<png_uint_32>(bitmap.Height());
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With a null buffer this only works out the encoded size. The row stride of 0 means rows
    // packed without padding, as laid out above.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr))
        throw PngError("cannot write " + Quoted(path) + ": " + image.message);
    std::vector<unsigned char> encoded(size);
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, rgb.data(), 0, nullptr))
        throw PngError("cannot write " + Quoted(path) + ": " + image.message);
    encoded.resize(size);
    std::error_code error;
    if (!ReplaceFileContent(path, std::string_view(reinterpret_cast<const char*>(encoded.data()), size), error))
        throw PngError("cannot write " + Quoted(path) + ": " + error.message());
}

Bitmap ReadPng(const std::filesystem::path& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // This reads only the header, so the size can be checked before any pixel memory is allocated.
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw PngError("cannot read " + Quoted(path) + ": " + image.message);
    if (image.width > static_cast<png_uint_32>(Bitmap::MaxSide) ||
        image.height > static_cast<png_uint_32>(Bitmap::MaxSide) ||
        static_cast<std::int64_t>(image.width) * image.height > Bitmap::MaxPixels) {
        // Giving up between begin and finish leaves libpng's read state allocated; the finish call
        // releases it by itself, even on failure.
        png_image_free(&image);
        throw PngError("cannot read " + Quoted(path) + ": the picture is too large");
    }
    // Must be set before PNG_IMAGE_SIZE, which derives the byte count from it; libpng converts
    // grey, palette and 16-bit pictures to this layout.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    const png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr))
        throw PngError("cannot read " + Quoted(path) + ": " + image.message);
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    std::size_t at = 0;
    for (Pixel& pixel : bitmap.Pixels()) {
        // Widening to Pixel precedes the shifts; bytes 0x12, 0x34, 0x56 give 0x00123456, with the
        // top byte zero.
        pixel = Pixel{rgb[at]} << 16 | Pixel{rgb[at + 1]} << 8 | rgb[at + 2];
        at += 3;
    }
    return bitmap;
}

} // namespace velmora
