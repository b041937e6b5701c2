// Resolving DOS paths to host files: case-blind names, names as spelled for new files, and
// no way out of a drive's folder.
#include "platform/kernel/DriveTable.h"

#include "tests/platform/kernel/CaseName.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using velmora::testing::TempFolder;

// drive_c holds a small Windows tree; "outside" is a sibling that no path may reach.
class DriveTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        temp_.Write("drive_c/WINDOWS/WIN.INI", "[windows]\r\n");
        temp_.Write("drive_c/WINDOWS/SYSTEM/VGA.DRV", "");
        temp_.Write("drive_c/WINDOWS/Mixed.ini", "");
        temp_.Write("drive_c/WINDOWS/MIXED.INI", "");
        temp_.Write("drive_c/WINDOWS/mixed.Ini", "");
        temp_.Write("drive_c/AUTOEXEC.BAT", "");
        temp_.Write("outside/passwd", "secret");
        fs::create_directory_symlink(temp_ / "outside", temp_ / "drive_c/OUT");
        fs::create_symlink(temp_ / "outside/passwd", temp_ / "drive_c/WINDOWS/LEAK.INI");
        fs::create_symlink("../outside/passwd", temp_ / "drive_c/RELLEAK.INI");
        fs::create_directory_symlink(temp_ / "drive_c/WINDOWS", temp_ / "drive_c/WIN");
        fs::create_symlink(temp_ / "outside/nothing-yet", temp_ / "drive_c/WINDOWS/DANGLING.INI");
        drives_.Set('c', temp_ / "drive_c");
    }

    TempFolder temp_;
    DriveTable drives_;
};

struct ResolveCase {
    const char* dosPath;
    bool forCreate;
    const char* expected; // relative to drive_c; nullptr: refused
};

void PrintTo(const ResolveCase& c, std::ostream* out)
{
    *out << velmora::testing::CaseName(std::string(c.dosPath) + (c.forCreate ? " to create" : ""));
}

class DriveTableResolve : public DriveTableTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(DriveTableResolve, FindsTheHostFileOrRefuses)
{
    const ResolveCase& c = GetParam();
    std::optional<DosPath> path = DosPath::Parse(c.dosPath);
    ASSERT_TRUE(path) << c.dosPath;
    std::optional<fs::path> host = c.forCreate ? drives_.ResolveForCreate(*path) : drives_.Resolve(*path);
    if (c.expected) {
        ASSERT_TRUE(host) << c.dosPath;
        std::filesystem::path expected = temp_ / "drive_c";
        if (*c.expected)
            expected /= c.expected;
        EXPECT_EQ(*host, expected) << c.dosPath;
    } else {
        EXPECT_FALSE(host) << c.dosPath << " gave " << host->string();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DriveTableResolve,
    ::testing::Values(
        ResolveCase{"C:\\WINDOWS\\WIN.INI", false, "WINDOWS/WIN.INI"},
        ResolveCase{"c:\\windows\\win.ini", false, "WINDOWS/WIN.INI"},
        ResolveCase{"C:/Windows/System/vga.drv", false, "WINDOWS/SYSTEM/VGA.DRV"}, ResolveCase{"C:\\", false, ""},
        ResolveCase{"C:\\WINDOWS", false, "WINDOWS"},
        // An exact spelling wins; otherwise the first of the case-blind matches in byte order.
        ResolveCase{"C:\\WINDOWS\\mixed.Ini", false, "WINDOWS/mixed.Ini"},
        ResolveCase{"C:\\WINDOWS\\Mixed.ini", false, "WINDOWS/Mixed.ini"},
        ResolveCase{"C:\\WINDOWS\\mIxEd.InI", false, "WINDOWS/MIXED.INI"},
        ResolveCase{"C:\\WINDOWS\\NEW.INI", false, nullptr}, ResolveCase{"C:\\WINDOWS\\NoSuch\\NEW.INI", true, nullptr},
        ResolveCase{"C:\\WINDOWS\\WIN.INI\\X", false, nullptr}, ResolveCase{"C:\\WINDOWS\\WIN.INI\\X", true, nullptr},
        // A new file is named as spelled, in the folder found without regard to case.
        ResolveCase{"C:\\windows\\New.Ini", true, "WINDOWS/New.Ini"},
        ResolveCase{"C:\\windows\\win.ini", true, "WINDOWS/WIN.INI"},
        // Links inside the drive are followed; links that lead out are refused, also for a
        // file that would be created behind them.
        ResolveCase{"C:\\WIN\\WIN.INI", false, "WIN/WIN.INI"}, ResolveCase{"C:\\OUT\\passwd", false, nullptr},
        ResolveCase{"C:\\OUT\\new.ini", true, nullptr}, ResolveCase{"C:\\OUT", false, nullptr},
        ResolveCase{"C:\\WINDOWS\\LEAK.INI", false, nullptr}, ResolveCase{"C:\\WINDOWS\\LEAK.INI", true, nullptr},
        ResolveCase{"C:\\RELLEAK.INI", true, nullptr}, ResolveCase{"C:\\WINDOWS\\DANGLING.INI", false, nullptr},
        ResolveCase{"C:\\WINDOWS\\DANGLING.INI", true, nullptr},
        // A drive that is not mapped has nothing on it.
        ResolveCase{"D:\\WIN.INI", false, nullptr}, ResolveCase{"D:\\WIN.INI", true, nullptr}));

TEST_F(DriveTableTest, DrivesAreSetReplacedAndRemovedByEitherCase)
{
    EXPECT_EQ(drives_.Folder('C'), temp_ / "drive_c");
    drives_.Set('C', temp_ / "outside");
    EXPECT_EQ(drives_.Folder('c'), temp_ / "outside");
    EXPECT_TRUE(drives_.Resolve(*DosPath::Parse("C:\\passwd")));
    drives_.Remove('c');
    EXPECT_FALSE(drives_.Folder('C'));
    EXPECT_THROW(drives_.Set('1', temp_.Path()), std::invalid_argument);
}

TEST_F(DriveTableTest, ADriveWhoseFolderIsGoneHoldsNothing)
{
    drives_.Set('E', temp_ / "removed");
    EXPECT_FALSE(drives_.Resolve(*DosPath::Parse("E:\\")));
    EXPECT_FALSE(drives_.ResolveForCreate(*DosPath::Parse("E:\\NEW.INI")));
}

// Resolutions are kept, so each change below comes after one resolution of the path and
// must be seen at the very next one, as a change by another program would be.
struct ChangeCase {
    const char* what;
    const char* dosPath;
    void (*change)(const TempFolder& temp);
    const char* expected; // relative to the temporary folder; "" when it no longer resolves
};

void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << velmora::testing::CaseName(std::string(c.what));
}

class DriveTableChange : public DriveTableTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(DriveTableChange, IsSeenAtTheNextResolution)
{
    const ChangeCase& c = GetParam();
    std::optional<DosPath> path = DosPath::Parse(c.dosPath);
    ASSERT_TRUE(path);
    ASSERT_TRUE(drives_.Resolve(*path));
    c.change(temp_);
    std::optional<fs::path> host = drives_.Resolve(*path);
    if (std::string(c.expected).empty())
        EXPECT_EQ(host, std::nullopt) << c.what;
    else
        EXPECT_EQ(host, temp_ / c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DriveTableChange,
    ::testing::Values(ChangeCase{"the exact spelling appears", "C:\\WINDOWS\\win.ini",
                                 [](const TempFolder& temp) { temp.Write("drive_c/WINDOWS/win.ini", ""); },
                                 "drive_c/WINDOWS/win.ini"},
                      ChangeCase{"the file is removed", "C:\\WINDOWS\\win.ini",
                                 [](const TempFolder& temp) { fs::remove(temp / "drive_c/WINDOWS/WIN.INI"); }, ""},
                      ChangeCase{"the file is renamed to another case", "C:\\WINDOWS\\win.ini",
                                 [](const TempFolder& temp) {
                                     fs::rename(temp / "drive_c/WINDOWS/WIN.INI", temp / "drive_c/WINDOWS/Win.Ini");
                                 },
                                 "drive_c/WINDOWS/Win.Ini"},
                      ChangeCase{"the file is replaced under its own name by a link out of the drive",
                                 "C:\\WINDOWS\\WIN.INI",
                                 [](const TempFolder& temp) {
                                     fs::create_symlink(temp / "outside/passwd", temp / "drive_c/WINDOWS/.link");
                                     fs::rename(temp / "drive_c/WINDOWS/.link", temp / "drive_c/WINDOWS/WIN.INI");
                                 },
                                 ""},
                      ChangeCase{"a folder on the way is replaced by a link out of the drive", "C:\\windows\\win.ini",
                                 [](const TempFolder& temp) {
                                     temp.Write("outside/WIN.INI", "");
                                     fs::rename(temp / "drive_c/WINDOWS", temp / "drive_c/OLD");
                                     fs::create_directory_symlink(temp / "outside", temp / "drive_c/WINDOWS");
                                 },
                                 ""}));

} // namespace
} // namespace velmora
