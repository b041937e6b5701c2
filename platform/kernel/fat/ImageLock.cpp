// F_OFD_GETLK tells whether another description holds a lock, but not whose (its pid is
// -1 for these locks, and so it is in /proc/locks on most kernels); /proc/PID/fd tells
// who has the image open, where this user may look.
#include "platform/kernel/fat/ImageLock.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace velmora {
namespace fs = std::filesystem;
namespace {

constexpr off_t PermissionBase = 100;
constexpr off_t SharedBase = 200;
constexpr off_t SharedBytes = 100;
// consistent read and write held; write and resize not shared
constexpr off_t WriterBytes[] = {PermissionBase + 0, PermissionBase + 1, SharedBase + 1, SharedBase + 3};

bool LockedByOther(int fd, off_t start, off_t length)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

std::string ProcessName(long pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

std::string Describe(long pid)
{
    std::string name = ProcessName(pid);
    return "process " + std::to_string(pid) + (name.empty() ? std::string() : " (" + name + ")");
}

// The process that holds a lock in [first, last] on the file, from /proc/locks.
std::optional<long> LockHolder(const struct stat& file, off_t first, off_t last)
{
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, advisory, mode, where, start, end;
        long pid = 0;
        fields >> number >> kind;
        if (kind == "->")
            fields >> kind;
        fields >> advisory >> mode >> pid >> where >> start >> end;
        unsigned major = 0, minor = 0;
        unsigned long inode = 0;
        if (std::sscanf(where.c_str(), "%x:%x:%lu", &major, &minor, &inode) != 3)
            continue;
        if (makedev(major, minor) != file.st_dev || inode != file.st_ino || pid <= 0 || pid == ::getpid())
            continue;
        long from = std::atol(start.c_str());
        long to = end == "EOF" ? -1 : std::atol(end.c_str());
        if (from <= last && (to < 0 || to >= first))
            return pid;
    }
    return std::nullopt;
}

bool OpenForWriting(long pid, const std::string& fd)
{
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + fd);
    std::string key;
    while (info >> key) {
        if (key != "flags:")
            continue;
        std::string octal;
        info >> octal;
        int flags = 0;
        std::from_chars(octal.data(), octal.data() + octal.size(), flags, 8);
        return (flags & O_ACCMODE) != O_RDONLY;
    }
    return false;
}

// Another process with the file open (for writing, when writing is given), found
// through /proc/PID/fd.
std::optional<long> OpenedBy(const struct stat& file, bool writing)
{
    std::error_code error;
    for (fs::directory_iterator process("/proc", error), end; !error && process != end; process.increment(error)) {
        std::string name = process->path().filename().string();
        long pid = 0;
        auto [at, failure] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (failure != std::errc() || at != name.data() + name.size() || pid == ::getpid())
            continue;
        std::error_code listError;
        for (fs::directory_iterator fd(process->path() / "fd", listError), fdEnd; !listError && fd != fdEnd;
             fd.increment(listError)) {
            struct stat target {};
            if (::stat(fd->path().c_str(), &target) == 0 && target.st_dev == file.st_dev &&
                target.st_ino == file.st_ino && (!writing || OpenForWriting(pid, fd->path().filename().string())))
                return pid;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ImageInUse(int fd)
{
    struct stat file {};
    if (::fstat(fd, &file) != 0)
        return std::nullopt;
    bool permissions = LockedByOther(fd, PermissionBase, 2);
    if (permissions || LockedByOther(fd, SharedBase, SharedBytes)) {
        // These locks show no owner on most kernels; a process that has the image open
        // is then the one.
        std::optional<long> holder = permissions ? LockHolder(file, PermissionBase, PermissionBase + 1)
                                                 : LockHolder(file, SharedBase, SharedBase + SharedBytes - 1);
        if (!holder)
            holder = OpenedBy(file, false);
        return "it is in use by " + (holder ? Describe(*holder) : std::string("another process")) +
               ", which holds QEMU's lock on it";
    }
    if (std::optional<long> writer = OpenedBy(file, true))
        return "it is in use by " + Describe(*writer) + ", which has it open for writing";
    return std::nullopt;
}

bool HoldWriterLocks(int fd)
{
    for (off_t byte : WriterBytes) {
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = byte;
        lock.l_len = 1;
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0)
            return false;
    }
    return true;
}

} // namespace velmora
