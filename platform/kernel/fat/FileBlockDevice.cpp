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

bool FileBlockDevice::Read(std::uint64_t offset, std::span<std::uint8_t> bytes)
{
    if (offset > size_ || bytes.size() > size_ - offset)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t count = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

bool FileBlockDevice::Write(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    if (offset > size_ || bytes.size() > size_ - offset)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t count = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

bool FileBlockDevice::Flush()
{
    return ::fdatasync(fd_) == 0;
}

} // namespace velmora
