// PNG files through libpng's simplified interface, which reports errors as results
// instead of jumping out of our frames.
#include "platform/gdi/Png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>
#include <vector>

namespace velmora {

namespace {

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::string SystemError() { return std::strerror(errno); }

// Writes all bytes to a new file beside `path`, flushed to disk, then renames it over
// `path`; on any failure the temporary file is removed and `path` is untouched.
void ReplaceFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    std::random_device random;
    const std::filesystem::path temporary =
        path.string() + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(random());
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0)
        throw PngError("cannot write " + Quoted(path) + ": " + SystemError());
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(file, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0) {
            const std::string reason = SystemError();
            ::close(file);
            ::unlink(temporary.c_str());
            throw PngError("cannot write " + Quoted(path) + ": " + reason);
        }
        written += static_cast<std::size_t>(result);
    }
    if (::fsync(file) != 0 || ::close(file) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = SystemError();
        ::unlink(temporary.c_str());
        throw PngError("cannot write " + Quoted(path) + ": " + reason);
    }
}

} // namespace

void WritePng(const Bitmap& bitmap, const std::filesystem::path& path)
{
    if (bitmap.Width() == 0 || bitmap.Height() == 0)
        throw PngError("cannot write " + Quoted(path) + ": a PNG image cannot be empty");
    std::vector<unsigned char> rgb(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height() * 3);
    std::size_t at = 0;
    for (Pixel pixel : bitmap.Pixels()) {
        rgb[at++] = static_cast<unsigned char>(pixel >> 16);
        rgb[at++] = static_cast<unsigned char>(pixel >> 8);
        rgb[at++] = static_cast<unsigned char>(pixel);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.Width());
    image.height = static_cast<png_uint_32>(bitmap.Height());
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr))
        throw PngError("cannot write " + Quoted(path) + ": " + image.message);
    std::vector<unsigned char> encoded(size);
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, rgb.data(), 0, nullptr))
        throw PngError("cannot write " + Quoted(path) + ": " + image.message);
    encoded.resize(size);
    ReplaceFile(path, encoded);
}

Bitmap ReadPng(const std::filesystem::path& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw PngError("cannot read " + Quoted(path) + ": " + image.message);
    if (image.width > static_cast<png_uint_32>(Bitmap::MaxSide) || image.height > static_cast<png_uint_32>(Bitmap::MaxSide) ||
        static_cast<std::int64_t>(image.width) * image.height > Bitmap::MaxPixels) {
        png_image_free(&image);
        throw PngError("cannot read " + Quoted(path) + ": the picture is too large");
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    const png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr))
        throw PngError("cannot read " + Quoted(path) + ": " + image.message);
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    std::size_t at = 0;
    for (Pixel& pixel : bitmap.Pixels()) {
        pixel = Pixel{rgb[at]} << 16 | Pixel{rgb[at + 1]} << 8 | rgb[at + 2];
        at += 3;
    }
    return bitmap;
}

} // namespace velmora
