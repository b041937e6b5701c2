// An exclusive flock on the folder of the file to be replaced.
#include "platform/kernel/ReplaceLock.h"

#include "platform/kernel/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velmora {

ReplaceLock::ReplaceLock(const std::filesystem::path& file)
{
    std::filesystem::path folder = ReplacementTarget(file).parent_path();
    if (folder.empty())
        folder = ".";
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
}

ReplaceLock::~ReplaceLock()
{
    // Closing the last descriptor of the folder releases the lock.
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace velmora
