// Positioned reads and writes on an image file, flushed with fdatasync.
#include "platform/kernel/fat/FileBlockDevice.h"

#include <cerrno>
#include <unistd.h>

namespace velmora {

FileBlockDevice::~FileBlockDevice()
{
    if (fd_ >= 0)
        ::close(fd_);
}

namespace {

// Runs a positioned read or write until all count bytes are moved; false on an error or
// an end of file.
template <typename Move>
bool MoveAll(std::uint64_t size, std::uint64_t offset, std::size_t count, Move move)
{
    if (offset > size || count > size - offset)
        return false;
    std::size_t done = 0;
    while (done < count) {
        ssize_t moved = move(done, static_cast<off_t>(offset + done));
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            return false;
        done += static_cast<std::size_t>(moved);
    }
    return true;
}

} // namespace

bool FileBlockDevice::Read(std::uint64_t offset, std::span<std::uint8_t> bytes)
{
    return MoveAll(size_, offset, bytes.size(), [&](std::size_t done, off_t at) {
        return ::pread(fd_, bytes.data() + done, bytes.size() - done, at);
    });
}

bool FileBlockDevice::Write(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    return MoveAll(size_, offset, bytes.size(), [&](std::size_t done, off_t at) {
        return ::pwrite(fd_, bytes.data() + done, bytes.size() - done, at);
    });
}

bool FileBlockDevice::Flush()
{
    return ::fdatasync(fd_) == 0;
}

} // namespace velmora
