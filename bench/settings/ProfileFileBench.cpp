// ReadText and WriteText on WIN.INI of 4 KB, 64 KB and 10 MB through drive C: a read of an
// unchanged file against one stat() of the file and against a read that must parse the
// file again, and a durable write against the bare cost of writing and flushing the same
// bytes once. Every durable write keeps the former bytes in the backup store as well.
#include "bench/platform/kernel/ProfileBenchFiles.h"
#include "platform/kernel/DriveTable.h"
#include "platform/kernel/ProfileStore.h"
#include "platform/kernel/WindowsDirectory.h"
#include "settings/ProfileFile.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace velmora {
namespace {

using velmora::bench::BenchFolder;

// Drive C with a WIN.INI of the benchmark's size in C:\WINDOWS.
class WinIniDrive {
public:
    explicit WinIniDrive(std::size_t size) : content_(bench::WinIniOfSize(size))
    {
        file_ = folder_.Write("drive_c/WINDOWS/WIN.INI", content_);
        // Each write keeps the file's former bytes first; they go with the folder.
        ::setenv("XDG_STATE_HOME", (folder_.Path() / "state").c_str(), 1);
        SessionDrives().Set('C', folder_.Path() / "drive_c");
        SetWindowsDirectory("C:\\WINDOWS");
        ProfileStore::Session().Forget();
    }
    ~WinIniDrive()
    {
        SessionDrives().Clear();
        ProfileStore::Session().Forget();
    }

    const std::string& Content() const { return content_; }
    const std::filesystem::path& File() const { return file_; }
    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    BenchFolder folder_;
    std::string content_;
    std::filesystem::path file_;
};

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(4 * 1024)->Arg(64 * 1024)->Arg(10 * 1024 * 1024)->Unit(benchmark::kMicrosecond);
}

void ReportBytes(benchmark::State& state, const WinIniDrive& drive)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * drive.Content().size()));
    state.counters["file_bytes"] = static_cast<double>(drive.Content().size());
}

void ReadTextUnchanged(benchmark::State& state)
{
    WinIniDrive drive(static_cast<std::size_t>(state.range(0)));
    ProfileFile win("C:\\WINDOWS\\win.ini");
    // A file is trusted by its stamp only once its last change is past the settle time.
    std::this_thread::sleep_for(ProfileStore::DefaultSettleTime + std::chrono::milliseconds(100));
    win.ReadText("Velmora", "Last", "");
    std::size_t parses = ProfileStore::Session().ParseCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(win.ReadText("Velmora", "Last", ""));
    state.counters["parses"] = static_cast<double>(ProfileStore::Session().ParseCount() - parses);
}
// A fixed count, so that the settle wait is paid once per size.
BENCHMARK(ReadTextUnchanged)->Apply(Sizes)->Iterations(20000);

// One stat() of the file a read of WIN.INI comes to: the least that a read which still
// sees another program's change at once must do.
void StatOfProfileFile(benchmark::State& state)
{
    WinIniDrive drive(static_cast<std::size_t>(state.range(0)));
    struct stat status {};
    for (auto _ : state)
        benchmark::DoNotOptimize(::stat(drive.File().c_str(), &status));
}
BENCHMARK(StatOfProfileFile)->Apply(Sizes);

// What every read would cost if the file were parsed again each time.
void ReadTextReparsed(benchmark::State& state)
{
    WinIniDrive drive(static_cast<std::size_t>(state.range(0)));
    ProfileFile win("C:\\WINDOWS\\win.ini");
    std::size_t parses = ProfileStore::Session().ParseCount();
    for (auto _ : state) {
        ProfileStore::Session().Forget();
        benchmark::DoNotOptimize(win.ReadText("Velmora", "Last", ""));
    }
    state.counters["parses"] = static_cast<double>(ProfileStore::Session().ParseCount() - parses);
    ReportBytes(state, drive);
}
BENCHMARK(ReadTextReparsed)->Apply(Sizes);

void WriteTextDurable(benchmark::State& state)
{
    WinIniDrive drive(static_cast<std::size_t>(state.range(0)));
    ProfileFile win("C:\\WINDOWS\\win.ini");
    bool on = false;
    for (auto _ : state)
        win.WriteText("windows", "beep", (on = !on) ? "YES" : "NO");
    ReportBytes(state, drive);
}
BENCHMARK(WriteTextDurable)->Apply(Sizes);

// The same bytes written over the file in place and flushed: no new file, no rename, no
// folder flush, no parsing.
void WriteBareAndFlush(benchmark::State& state)
{
    WinIniDrive drive(static_cast<std::size_t>(state.range(0)));
    const std::string& content = drive.Content();
    for (auto _ : state) {
        int fd = ::open(drive.File().c_str(), O_WRONLY | O_TRUNC);
        std::size_t written = 0;
        while (written < content.size()) {
            ssize_t count = ::write(fd, content.data() + written, content.size() - written);
            if (count <= 0)
                break;
            written += static_cast<std::size_t>(count);
        }
        ::fsync(fd);
        ::close(fd);
    }
    ReportBytes(state, drive);
}
BENCHMARK(WriteBareAndFlush)->Apply(Sizes);

} // namespace
} // namespace velmora
