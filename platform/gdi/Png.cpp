// PNG files through libpng's simplified interface, which reports errors as results
// instead of jumping out of our frames.
#include "platform/gdi/Png.h"

#include "platform/kernel/AtomicFile.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

namespace velmora {

namespace {

std::string Quoted(const std::filesystem::path& path)
{
    return "\"" + path.string() + "\"";
}

} // namespace

namespace {

// Encodes 8-bit samples of the given format and replaces the file with them.
void WriteSamples(const Bitmap& bitmap, const std::filesystem::path& path, std::uint32_t format,
                  const std::vector<unsigned char>& samples)
{
    // libpng requires the structure to be zeroed and its version set before the first call; a
    // stray opaque pointer would be taken for live state.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.Width());
    image.height = static_cast<png_uint_32>(bitmap.Height());
    image.format = format;
    png_alloc_size_t size = 0;
    // With no buffer, this call only works out the encoded size. The row stride of 0 tells libpng
    // that rows follow one another without padding, as Samples lays them out.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, samples.data(), 0, nullptr))
        throw PngError("cannot write " + Quoted(path) + ": " + image.message);
    std::vector<unsigned char> encoded(size);
    // On entry size is the room in the buffer, on return the bytes written, so the vector is cut
    // to it below.
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, samples.data(), 0, nullptr))
        throw PngError("cannot write " + Quoted(path) + ": " + image.message);
    encoded.resize(size);
    std::error_code error;
    // The file is first touched here, once the whole image is encoded, so an encoding error cannot
    // damage an old one.
    if (!ReplaceFileContent(path, std::string_view(reinterpret_cast<const char*>(encoded.data()), size), error))
        throw PngError("cannot write " + Quoted(path) + ": " + error.message());
}

// The samples of every pixel, red first, each followed by its alpha when opaque is given.
std::vector<unsigned char> Samples(const Bitmap& bitmap, const std::filesystem::path& path,
                                   const std::vector<bool>* opaque)
{
    if (bitmap.Width() == 0 || bitmap.Height() == 0)
        throw PngError("cannot write " + Quoted(path) + ": a PNG image cannot be empty");
    std::span<const Pixel> pixels = bitmap.Pixels();
    // The loop below indexes the mask without a bounds check and relies on this test.
    if (opaque != nullptr && opaque->size() != pixels.size())
        throw PngError("cannot write " + Quoted(path) + ": the mask is not the picture's size");
    std::vector<unsigned char> samples;
    samples.reserve(pixels.size() * (opaque != nullptr ? 4 : 3));
    for (std::size_t at = 0; at < pixels.size(); ++at) {
        // The casts keep the low byte of each shift: pixel 0x00112233 gives 0x11, 0x22, 0x33.
        samples.push_back(static_cast<unsigned char>(pixels[at] >> 16));
        samples.push_back(static_cast<unsigned char>(pixels[at] >> 8));
        samples.push_back(static_cast<unsigned char>(pixels[at]));
        // A transparent pixel keeps its colour samples; only its alpha is 0.
        if (opaque != nullptr)
            samples.push_back((*opaque)[at] ? 0xFF : 0x00);
    }
    return samples;
}

} // namespace

void WritePng(const Bitmap& bitmap, const std::filesystem::path& path)
{
    // The format must match the bytes per pixel: a null mask gives three, a mask four.
    WriteSamples(bitmap, path, PNG_FORMAT_RGB, Samples(bitmap, path, nullptr));
}

void WritePng(const Bitmap& bitmap, const std::filesystem::path& path, const std::vector<bool>& opaque)
{
    WriteSamples(bitmap, path, PNG_FORMAT_RGBA, Samples(bitmap, path, &opaque));
}

Bitmap ReadPng(const std::filesystem::path& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw PngError("cannot read " + Quoted(path) + ": " + image.message);
    // Checked from the header before any pixel memory is allocated, with the product taken in 64
    // bits so that it cannot wrap.
    if (image.width > static_cast<png_uint_32>(Bitmap::MaxSide) ||
        image.height > static_cast<png_uint_32>(Bitmap::MaxSide) ||
        static_cast<std::int64_t>(image.width) * image.height > Bitmap::MaxPixels) {
        // A successful begin leaves read state in the image, which finishing the read would
        // release; leaving early has to do it here.
        png_image_free(&image);
        throw PngError("cannot read " + Quoted(path) + ": the picture is too large");
    }
    // Must precede PNG_IMAGE_SIZE, which derives the buffer size from the format: a 10 x 2 picture
    // needs 60 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    const png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr))
        throw PngError("cannot read " + Quoted(path) + ": " + image.message);
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    std::size_t at = 0;
    for (Pixel& pixel : bitmap.Pixels()) {
        // Each sample is widened to Pixel before its shift, and the top byte stays zero, as the
        // raster kernels expect.
        pixel = Pixel{rgb[at]} << 16 | Pixel{rgb[at + 1]} << 8 | rgb[at + 2];
        at += 3;
    }
    return bitmap;
}

} // namespace velmora
