// qemu-img describes the container (format, backing file, snapshots) as JSON; libnbd runs
// qemu-nbd with socket activation and kills it when the handle closes.
#include "platform/kernel/fat/NbdBlockDevice.h"

#include "platform/kernel/fat/ImageError.h"

#include <libnbd.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace fs = std::filesystem;
namespace {

class NbdBlockDevice final : public BlockDevice {
public:
    explicit NbdBlockDevice(nbd_handle* handle)
        : handle_(handle), size_(static_cast<std::uint64_t>(nbd_get_size(handle)))
    {}
    ~NbdBlockDevice() override
    {
        nbd_shutdown(handle_, 0);
        nbd_close(handle_);
    }
    NbdBlockDevice(const NbdBlockDevice&) = delete;
    NbdBlockDevice& operator=(const NbdBlockDevice&) = delete;

    bool Read(std::uint64_t offset, std::span<std::uint8_t> bytes) override
    {
        return Within(offset, bytes.size()) && nbd_pread(handle_, bytes.data(), bytes.size(), offset, 0) == 0;
    }
    bool Write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        return Within(offset, bytes.size()) && nbd_pwrite(handle_, bytes.data(), bytes.size(), offset, 0) == 0;
    }
    bool Flush() override { return nbd_flush(handle_, 0) == 0; }
    std::uint64_t Size() const override { return size_; }

private:
    bool Within(std::uint64_t offset, std::size_t count) const { return offset <= size_ && count <= size_ - offset; }

    nbd_handle* handle_;
    std::uint64_t size_;
};

// The output of a command run without a shell, or nullopt when it fails.
std::optional<std::string> Output(const std::vector<std::string>& command)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return std::nullopt;
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : command)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    std::string output;
    std::array<char, 4096> buffer;
    for (ssize_t count; (count = ::read(pipeEnds[0], buffer.data(), buffer.size())) != 0;) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        output.append(buffer.data(), static_cast<std::size_t>(count));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

std::string ContainerFormat(const fs::path& image)
{
    std::optional<std::string> info = Output({"qemu-img", "info", "--output=json", image.string()});
    if (!info)
        throw ImageError("qemu-img cannot read it (is qemu-utils installed, and is another program using it?)");
    nlohmann::json description = nlohmann::json::parse(*info, nullptr, false);
    if (!description.is_object() || !description.contains("format"))
        throw ImageError("qemu-img does not describe it");
    if (description.contains("backing-filename"))
        throw ImageError("it has a backing file; only whole images can be used");
    if (description.contains("snapshots") && !description["snapshots"].empty())
        throw ImageError("it has snapshots; only images without snapshots can be used");
    return description["format"].get<std::string>();
}

} // namespace

std::shared_ptr<BlockDevice> OpenContainer(const fs::path& image)
{
    std::string format = ContainerFormat(image);
    nbd_handle* handle = nbd_create();
    if (!handle)
        throw ImageError("libnbd cannot start");
    std::string path = image.string();
    std::vector<char*> argv = {const_cast<char*>("qemu-nbd"),
                               const_cast<char*>("-f"),
                               format.data(),
                               const_cast<char*>("--cache=writeback"),
                               path.data(),
                               nullptr};
    if (nbd_connect_systemd_socket_activation(handle, argv.data()) != 0 || nbd_get_size(handle) < 0) {
        std::string why = nbd_get_error() ? nbd_get_error() : "unknown error";
        nbd_close(handle);
        throw ImageError("qemu-nbd cannot serve it: " + why);
    }
    return std::make_shared<NbdBlockDevice>(handle);
}

} // namespace velmora
