// An image another program uses is refused, naming that program; an image Velmora uses
// is refused by QEMU's own tools, and free again once Velmora lets it go.
#include "platform/kernel/fat/ImageDrive.h"
#include "platform/kernel/fat/ImageError.h"
#include "tests/support/DiskImages.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::images;
namespace fs = std::filesystem;

namespace {

// Another process, holding the image in some way until it is killed.
class OtherProcess {
public:
    // The child opens the image with openFlags, takes the write permission byte as QEMU
    // does when asked, and waits.
    OtherProcess(const fs::path& image, int openFlags, bool lockLikeQemu)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            int fd = ::open(image.c_str(), openFlags);
            if (lockLikeQemu) {
                struct flock lock {};
                lock.l_type = F_RDLCK;
                lock.l_whence = SEEK_SET;
                lock.l_start = 101; // holds the write permission
                lock.l_len = 1;
                ::fcntl(fd, F_OFD_SETLK, &lock);
            }
            (void)!::write(ready[1], "x", 1);
            for (;;)
                ::pause();
        }
        char byte;
        EXPECT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~OtherProcess()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

std::string Refusal(const fs::path& image)
{
    try {
        OpenImageDrive(image, std::nullopt);
    } catch (const ImageError& error) {
        return error.what();
    }
    return "(taken)";
}

struct Holding {
    const char* name;
    int openFlags;
    bool lockLikeQemu;
    const char* why;
};

void PrintTo(const Holding& holding, std::ostream* out)
{
    *out << holding.name;
}

class ImageInUse : public testing::TestWithParam<Holding> {};

TEST_P(ImageInUse, IsRefusedNamingTheProcess)
{
    TestFolder folder;
    fs::path image = MakeFloppy(folder.Path("a.img")).file;
    std::string before = ReadFile(image);
    OtherProcess other(image, GetParam().openFlags, GetParam().lockLikeQemu);
    std::string message = Refusal(image);
    EXPECT_NE(message.find("it is in use by process " + std::to_string(other.Pid()) + " ("), std::string::npos)
        << message;
    EXPECT_NE(message.find(GetParam().why), std::string::npos) << message;
    EXPECT_TRUE(ReadFile(image) == before);
}

INSTANTIATE_TEST_SUITE_P(Holders, ImageInUse,
                         testing::Values(Holding{"QemuLockBytes", O_RDONLY, true, "which holds QEMU's lock on it"},
                                         Holding{"OpenForWriting", O_RDWR, false, "which has it open for writing"}),
                         [](const testing::TestParamInfo<Holding>& holding) {
                             return std::string(holding.param.name);
                         });

TEST(ImageInUse, AReaderWithoutLocksIsNoHindrance)
{
    TestFolder folder;
    fs::path image = MakeFloppy(folder.Path("a.img")).file;
    OtherProcess reader(image, O_RDONLY, false);
    EXPECT_EQ(Refusal(image), "(taken)");
}

TEST(ImageInUse, QemuRefusesAnImageVelmoraHoldsAndTakesItOnceLetGo)
{
    TestFolder folder;
    fs::path image = MakeFloppy(folder.Path("a.img")).file;
    {
        std::shared_ptr<DriveVolume> volume = OpenImageDrive(image, std::nullopt);
        // qemu-io opens the image for writing, as a virtual machine does.
        ShellResult held = Shell("qemu-io -f raw -c quit " + Quoted(image));
        EXPECT_NE(held.status, 0);
        EXPECT_NE(held.output.find("lock"), std::string::npos) << held.output;
        EXPECT_NE(Refusal(image).find("it is in use"), std::string::npos);
    }
    EXPECT_EQ(Shell("qemu-io -f raw -c quit " + Quoted(image)).status, 0);
    EXPECT_EQ(Refusal(image), "(taken)");
}

TEST(ImageInUse, AnImageServedByQemuIsRefusedNamingIt)
{
    TestFolder folder;
    fs::path image = MakeFloppy(folder.Path("a.img")).file;
    fs::path socket = folder.Path("nbd.sock");
    pid_t server = ::fork();
    if (server == 0) {
        ::execlp("qemu-nbd", "qemu-nbd", "-f", "raw", "--socket", socket.c_str(), image.c_str(), nullptr);
        ::_exit(127);
    }
    // The server holds its locks before it makes its socket.
    for (int tries = 0; tries < 500 && !fs::exists(socket); ++tries)
        ::usleep(10'000);
    std::string message = Refusal(image);
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    EXPECT_NE(
        message.find("it is in use by process " + std::to_string(server) + " (qemu-nbd), which holds QEMU's lock"),
        std::string::npos)
        << message;
}

} // namespace
