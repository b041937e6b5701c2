// DOS paths on an image drive: names found without regard to case and by their long
// names, listings as the file-open dialog takes them, and a change another program makes
// inside the image seen at the next read.
#include "platform/kernel/DriveTable.h"
#include "platform/kernel/ProfileStore.h"
#include "platform/kernel/fat/ImageDrive.h"
#include "tests/support/DiskImages.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::images;
namespace fs = std::filesystem;

namespace {

class ImageDriveTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        image_ = MakeFloppy(folder_.Path("a.img"));
        MakeFolder(image_, "WINDOWS");
        MakeFolder(image_, "WINDOWS/SYSTEM");
        PutFile(image_, "WINDOWS/WIN.INI", folder_.Write("WIN.INI", "[windows]\r\nBeep=yes\r\n"));
        PutFile(image_, "WINDOWS/Program Groups.ini", folder_.Write("groups.ini", "[Groups]\r\n"));
        drives_.SetVolume('C', OpenImageDrive(image_.file, std::nullopt));
    }

    DriveTable::PathKind Kind(const char* path) const { return drives_.KindOf(*DosPath::Parse(path)); }

    TestFolder folder_;
    VolumeImage image_;
    DriveTable drives_;
};

TEST_F(ImageDriveTable, NamesAreFoundWithoutRegardToCaseAndByLongName)
{
    struct Case {
        const char* path;
        DriveTable::PathKind kind;
    };
    using enum DriveTable::PathKind;
    for (Case c : {Case{"C:\\", Folder}, Case{"C:\\windows", Folder}, Case{"C:\\Windows\\System", Folder},
                   Case{"c:\\windows\\win.ini", File}, Case{"C:\\WINDOWS\\WIN.INI", File},
                   Case{"C:\\WINDOWS\\program groups.ini", File}, Case{"C:\\WINDOWS\\PROGRA~1.INI", File},
                   Case{"C:\\WINDOWS\\WIN.INI\\X", Missing}, Case{"C:\\WINDOWS\\NONE.INI", Missing},
                   Case{"C:\\NONE\\WIN.INI", Missing}, Case{"D:\\WIN.INI", Missing}})
        EXPECT_EQ(Kind(c.path), c.kind) << c.path;
}

TEST_F(ImageDriveTable, AMissingFileIsLocatedForCreateOnlyInAFolderThatExists)
{
    EXPECT_TRUE(drives_.Locate(*DosPath::Parse("C:\\WINDOWS\\tarnwick.ini"), true));
    EXPECT_FALSE(drives_.Locate(*DosPath::Parse("C:\\WINDOWS\\tarnwick.ini"), false));
    EXPECT_FALSE(drives_.Locate(*DosPath::Parse("C:\\NONE\\tarnwick.ini"), true));
    EXPECT_FALSE(drives_.Locate(*DosPath::Parse("C:\\WINDOWS\\WIN.INI\\tarnwick.ini"), true));
}

TEST_F(ImageDriveTable, ListsTheShortNamesOfADirectoryWithTheirKinds)
{
    std::optional<std::vector<DirectoryEntry>> listed = drives_.List(*DosPath::Parse("C:\\windows"));
    ASSERT_TRUE(listed);
    std::vector<std::pair<std::string, bool>> entries;
    for (const DirectoryEntry& entry : *listed)
        entries.emplace_back(entry.name, entry.folder);
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, bool>>{
                           {"PROGRA~1.INI", false}, {"SYSTEM", true}, {"WIN.INI", false}}));
    EXPECT_FALSE(drives_.List(*DosPath::Parse("C:\\WINDOWS\\WIN.INI")));
    EXPECT_EQ(drives_.Label('C'), "FLOPPY");
    EXPECT_TRUE(drives_.IsMapped('c'));
}

TEST_F(ImageDriveTable, AChangeAnotherProgramMakesInsideTheImageIsReadAtOnce)
{
    ProfileStore store{std::chrono::nanoseconds(0)};
    VolumeFile file = *drives_.Locate(*DosPath::Parse("C:\\WINDOWS\\WIN.INI"), false);
    EXPECT_EQ(store.Read(file, "windows", "Beep"), "yes");
    PutFile(image_, "WINDOWS/WIN.INI", folder_.Write("WIN.INI", "[windows]\r\nBeep=no\r\n"));
    VolumeFile again = *drives_.Locate(*DosPath::Parse("C:\\WINDOWS\\WIN.INI"), false);
    EXPECT_EQ(store.Read(again, "windows", "Beep"), "no");
}

} // namespace
