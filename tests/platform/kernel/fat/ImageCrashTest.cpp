// A commit cut short at every write it makes, as a crash or a pulled plug would cut it:
// the file is then the old or the new one, whole, and fsck.fat finds at most clusters
// that no file uses (and, cut between the FAT copies, copies that differ only in those).
#include "platform/kernel/fat/FatVolume.h"
#include "platform/kernel/fat/FileBlockDevice.h"
#include "platform/kernel/fat/ImageDrive.h"
#include "tests/support/DiskImages.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>

using namespace velmora;
using namespace velmora::images;
namespace fs = std::filesystem;

namespace {

// A device that loses power after its first writesLeft writes: every write from then on
// fails, and so does every flush.
class FailingDevice final : public BlockDevice {
public:
    FailingDevice(std::shared_ptr<BlockDevice> device, int writesLeft) : device_(std::move(device)), left_(writesLeft)
    {}
    bool Read(std::uint64_t offset, std::span<std::uint8_t> bytes) override { return device_->Read(offset, bytes); }
    bool Write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        if (left_ <= 0)
            return false;
        --left_;
        return device_->Write(offset, bytes);
    }
    bool Flush() override { return left_ > 0 && device_->Flush(); }
    std::uint64_t Size() const override { return device_->Size(); }

private:
    std::shared_ptr<BlockDevice> device_;
    int left_;
};

std::shared_ptr<BlockDevice> OpenFile(const fs::path& file)
{
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    return std::make_shared<FileBlockDevice>(fd, fs::file_size(file));
}

struct CutCommit {
    const char* name;
    std::function<VolumeImage(const fs::path&)> make;
    const char* file;       // as the edit names it
    std::string oldContent; // empty: the file is new
    std::string newContent;
};

void PrintTo(const CutCommit& cut, std::ostream* out)
{
    *out << cut.name;
}

std::string Lines(const char* prefix, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += prefix + std::to_string(i) + "=some value\r\n";
    return text;
}

class ImageCrash : public testing::TestWithParam<CutCommit> {};

TEST_P(ImageCrash, EveryCutLeavesTheOldOrTheNewFileWhole)
{
    const CutCommit& cut = GetParam();
    TestFolder folder;
    VolumeImage pristine = cut.make(folder.Path("pristine.img"));
    MakeFolder(pristine, "WINDOWS");
    if (!cut.oldContent.empty())
        PutFile(pristine, std::string("WINDOWS/") + cut.file, folder.Write("old.ini", cut.oldContent));
    VolumeImage work{folder.Path("work.img"), pristine.offset};
    int cuts = 0;
    for (int writes = 0;; ++writes) {
        SCOPED_TRACE("cut after " + std::to_string(writes) + " writes");
        fs::copy_file(pristine.file, work.file, fs::copy_options::overwrite_existing);
        auto device = std::make_shared<FailingDevice>(OpenFile(work.file), writes);
        bool done;
        {
            FatVolume volume(VolumeDevice(device, std::nullopt), {}, "");
            std::optional<std::string> path = volume.Resolve({"WINDOWS", cut.file}, true);
            ASSERT_TRUE(path);
            done = volume.Replace(*path, cut.newContent);
        }
        ShellResult listed = Shell("mtype " + work.MtoolsImage() + " " + Quoted(std::string("::WINDOWS/") + cut.file));
        bool missing = cut.oldContent.empty() && listed.status != 0;
        if (!missing) {
            EXPECT_TRUE(listed.output == cut.oldContent || listed.output == cut.newContent) << listed.output;
        }
        if (done) {
            EXPECT_EQ(listed.output, cut.newContent);
        }
        ShellResult check = CheckVolume(work, folder.Path("volume.raw"));
        EXPECT_TRUE(OnlyUnusedClusters(check.output)) << check.output;
        // A cut while the old chain is freed leaves the new file in place, and the commit
        // says it is done; the loop goes on until nothing is left over.
        if (done && check.status == 0)
            break;
        ++cuts;
        ASSERT_LT(writes, 200) << "the commit never completes";
    }
    // Content, chain in each of two FAT copies, directory, old chain freed in both copies:
    // at least five writes to cut (four for a new file, which has no old chain).
    EXPECT_GE(cuts, cut.oldContent.empty() ? 4 : 5);
}

INSTANTIATE_TEST_SUITE_P(
    Commits, ImageCrash,
    testing::Values(CutCommit{"GrowingFileOnAFloppy", MakeFloppy, "WIN.INI", "[windows]\r\n" + Lines("Old", 40),
                              "[windows]\r\n" + Lines("New", 90)},
                    CutCommit{"ShrinkingFileInAPartition", MakeMbrDisk, "SYSTEM.INI", "[boot]\r\n" + Lines("Old", 300),
                              "[boot]\r\nshell=progman.exe\r\n"},
                    CutCommit{"NewFileOnAFloppy", MakeFloppy, "TARNWICK.INI", "", "[Hints]\r\nWindows=1\r\n"}),
    [](const testing::TestParamInfo<CutCommit>& cut) { return std::string(cut.param.name); });

} // namespace
