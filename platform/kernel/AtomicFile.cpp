// Write-new-then-rename file replacement with flushes of the file and its folder.
#include "platform/kernel/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace velmora {
namespace fs = std::filesystem;
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool Close()
    {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// What is known of the file to be replaced before anything is written.
struct Target {
    fs::path path;
    bool exists = false;
    struct stat status{};
};

bool FindTarget(const fs::path& file, Target& target)
{
    std::error_code error;
    target.path = file;
    if (fs::symlink_status(file, error).type() == fs::file_type::symlink) {
        // A link that leads nowhere names no file to replace.
        target.path = fs::canonical(file, error);
        if (error)
            return false;
    }
    if (::stat(target.path.c_str(), &target.status) != 0)
        return errno == ENOENT;
    target.exists = true;
    // No write bit at all is the DOS read-only attribute, which binds root as well.
    return S_ISREG(target.status.st_mode) && (target.status.st_mode & 0222) != 0 &&
           ::access(target.path.c_str(), W_OK) == 0;
}

// Creates a new, empty file beside the target under a name no one else uses.
int CreateSibling(const fs::path& target, fs::path& sibling)
{
    static unsigned counter = 0;
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        sibling = folder / ("." + target.filename().string() + ".velmora-" + std::to_string(::getpid()) + "-" +
                            std::to_string(++counter));
        int fd = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool FillSibling(int fd, const Target& target, std::string_view content)
{
    if (target.exists) {
        // The owner first: changing it clears the set-id bits that the mode then restores.
        if (::geteuid() == 0)
            (void)!::fchown(fd, target.status.st_uid, target.status.st_gid);
        if (::fchmod(fd, target.status.st_mode & 07777) != 0)
            return false;
    }
    return WriteAll(fd, content) && ::fsync(fd) == 0;
}

void FlushFolder(const fs::path& target)
{
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool ReplaceFileContent(const fs::path& file, std::string_view content)
{
    Target target;
    if (!FindTarget(file, target))
        return false;
    fs::path sibling;
    FileDescriptor fd(CreateSibling(target.path, sibling));
    if (fd.Get() < 0)
        return false;
    bool written = FillSibling(fd.Get(), target, content);
    if (!fd.Close() || !written || ::rename(sibling.c_str(), target.path.c_str()) != 0) {
        ::unlink(sibling.c_str());
        return false;
    }
    // The rename is done and the content is safe in the file; a folder that cannot be
    // flushed (some file systems refuse) does not undo that.
    FlushFolder(target.path);
    return true;
}

} // namespace velmora
