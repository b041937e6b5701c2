// The profile functions on WIN.INI (4 KB) inside a disk image, in one run beside what they
// are measured against: a read of the unchanged file against one stat() of the image,
// and a durable write (the copy-on-write commit, four flushes) against the bare cost of
// writing the same bytes over a host file and flushing them once.
#include "bench/platform/kernel/ProfileBenchFiles.h"
#include "platform/kernel/DriveTable.h"
#include "platform/kernel/PrivateProfile.h"
#include "platform/kernel/ProfileStore.h"
#include "platform/kernel/WindowsDirectory.h"
#include "platform/kernel/fat/ImageDrive.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace velmora {
namespace {

using velmora::bench::BenchFolder;

void MustRun(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error(command + " failed (are dosfstools and mtools installed?)");
}

// Drive C on a 32 MB FAT16 image holding C:\WINDOWS\WIN.INI of the benchmark's size.
class WinIniImage {
public:
    explicit WinIniImage(std::size_t size) : content_(bench::WinIniOfSize(size))
    {
        image_ = folder_.Path() / "hdd.img";
        std::filesystem::path source = folder_.Write("WIN.INI", content_);
        MustRun("mkfs.fat -C -F 16 " + image_.string() + " 32768 >/dev/null");
        MustRun("MTOOLS_SKIP_CHECK=1 mmd -i " + image_.string() + " ::WINDOWS");
        MustRun("MTOOLS_SKIP_CHECK=1 mcopy -i " + image_.string() + " " + source.string() + " ::WINDOWS/WIN.INI");
        SessionDrives().SetVolume('C', OpenImageDrive(image_, std::nullopt));
        SetWindowsDirectory("C:\\WINDOWS");
        ProfileStore::Session().Forget();
    }
    ~WinIniImage()
    {
        SessionDrives().Clear();
        ProfileStore::Session().Forget();
    }

    const std::string& Content() const { return content_; }
    const std::filesystem::path& Image() const { return image_; }
    std::filesystem::path HostFile() const { return folder_.Path() / "WIN.INI"; }

private:
    BenchFolder folder_;
    std::string content_;
    std::filesystem::path image_;
};

void ReadTextUnchangedInImage(benchmark::State& state)
{
    WinIniImage image(static_cast<std::size_t>(state.range(0)));
    char buffer[256];
    // A file is trusted by its stamp only once the image's last change is past the settle time.
    std::this_thread::sleep_for(ProfileStore::DefaultSettleTime + std::chrono::milliseconds(100));
    win::GetPrivateProfileString("Velmora", "Last", "", buffer, sizeof buffer, "C:\\WINDOWS\\win.ini");
    std::size_t parses = ProfileStore::Session().ParseCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            win::GetPrivateProfileString("Velmora", "Last", "", buffer, sizeof buffer, "C:\\WINDOWS\\win.ini"));
    state.counters["parses"] = static_cast<double>(ProfileStore::Session().ParseCount() - parses);
}
BENCHMARK(ReadTextUnchangedInImage)->Arg(4096)->Iterations(200000)->Unit(benchmark::kMicrosecond);

void StatOfImage(benchmark::State& state)
{
    WinIniImage image(static_cast<std::size_t>(state.range(0)));
    struct stat status {};
    for (auto _ : state)
        benchmark::DoNotOptimize(::stat(image.Image().c_str(), &status));
}
BENCHMARK(StatOfImage)->Arg(4096)->Unit(benchmark::kMicrosecond);

void WriteTextDurableInImage(benchmark::State& state)
{
    WinIniImage image(static_cast<std::size_t>(state.range(0)));
    bool on = false;
    for (auto _ : state)
        if (!win::WritePrivateProfileString("windows", "beep", (on = !on) ? "YES" : "NO", "C:\\WINDOWS\\win.ini"))
            state.SkipWithError("the write failed");
}
BENCHMARK(WriteTextDurableInImage)->Arg(4096)->Unit(benchmark::kMicrosecond);

// The same bytes written over a host file in place and flushed once.
void WriteBareAndFlush(benchmark::State& state)
{
    WinIniImage image(static_cast<std::size_t>(state.range(0)));
    const std::string& content = image.Content();
    std::filesystem::path file = image.HostFile();
    for (auto _ : state) {
        int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC);
        benchmark::DoNotOptimize(::write(fd, content.data(), content.size()));
        ::fsync(fd);
        ::close(fd);
    }
}
BENCHMARK(WriteBareAndFlush)->Arg(4096)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
