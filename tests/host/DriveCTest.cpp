// The session's own drive C: where it goes, made once from the template, never overwritten.
#include "host/DriveC.h"
#include "host/InstallLayout.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace velmora;

namespace {

// An absent value removes the variable, while an empty string sets it to nothing. The cases need
// both, as one gives XDG_DATA_HOME as "" and another leaves it unset.
void SetOrUnset(const char* name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

struct Location {
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    std::string expected; // empty: an error
};

void PrintTo(const Location& value, std::ostream* out)
{
    *out << "XDG_DATA_HOME=" << value.dataHome.value_or("(unset)") << " HOME=" << value.home.value_or("(unset)");
}

class DriveCFolder : public testing::TestWithParam<Location> {};

TEST_P(DriveCFolder, FollowsTheXdgDataHome)
{
    // The environment belongs to the whole process, so both variables are written for each case.
    // Otherwise a value left by an earlier case would decide this one.
    SetOrUnset("XDG_DATA_HOME", GetParam().dataHome);
    SetOrUnset("HOME", GetParam().home);
    if (GetParam().expected.empty())
        EXPECT_THROW(DefaultDriveCFolder(), std::runtime_error);
    else
        EXPECT_EQ(DefaultDriveCFolder(), GetParam().expected);
}

// A relative XDG_DATA_HOME counts for as little as an empty or unset one: "relative/data" with
// HOME=/home/u gives /home/u/.local/share/velmora/drive_c. The last two cases leave no base folder
// at all, with HOME unset and then empty, and must throw.
INSTANTIATE_TEST_SUITE_P(Environments, DriveCFolder,
                         testing::Values(Location{"/data", "/home/u", "/data/velmora/drive_c"},
                                         Location{std::nullopt, "/home/u", "/home/u/.local/share/velmora/drive_c"},
                                         Location{"", "/home/u", "/home/u/.local/share/velmora/drive_c"},
                                         Location{"relative/data", "/home/u", "/home/u/.local/share/velmora/drive_c"},
                                         Location{std::nullopt, std::nullopt, ""}, Location{std::nullopt, "", ""}));

class DriveCCreation : public testing::Test {
protected:
    void SetUp() override
    {
        folder_.Write("template/AUTOEXEC.BAT", "@ECHO OFF\r\n");
        folder_.Write("template/WINDOWS/WIN.INI", "[windows]\r\nload=\r\n");
        folder_.Write("template/WINDOWS/SYSTEM/README.TXT", "system\r\n");
        // Read-only on purpose: the first-start test checks that the copy gains the owner's write
        // permission instead of inheriting this mode.
        std::filesystem::permissions(Template() / "WINDOWS" / "WIN.INI", std::filesystem::perms::owner_read);
    }
    std::filesystem::path Template() const { return folder_.Path("template"); }
    // SetUp writes nothing under data, so the parent folders are missing on a first start too.
    std::filesystem::path DriveC() const { return folder_.Path("data/velmora/drive_c"); }
    std::size_t EntriesIn(const std::filesystem::path& path) const
    {
        // The empty braces make the end iterator. Only direct entries are counted, not those in
        // subfolders.
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path), {}));
    }

    TestFolder folder_;
};

TEST_F(DriveCCreation, CopiesTheTemplateOnTheFirstStartAsTheUsersOwnFiles)
{
    EXPECT_TRUE(EnsureDriveC(DriveC(), Template()));
    EXPECT_EQ(folder_.Read("data/velmora/drive_c/AUTOEXEC.BAT"), "@ECHO OFF\r\n");
    EXPECT_EQ(folder_.Read("data/velmora/drive_c/WINDOWS/WIN.INI"), "[windows]\r\nload=\r\n");
    EXPECT_EQ(folder_.Read("data/velmora/drive_c/WINDOWS/SYSTEM/README.TXT"), "system\r\n");
    auto perms = std::filesystem::status(DriveC() / "WINDOWS" / "WIN.INI").permissions();
    EXPECT_NE(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none);
    // The parent may hold drive_c and nothing else, which makes one entry.
    EXPECT_EQ(EntriesIn(DriveC().parent_path()), 1u) << "a staging folder was left behind";
}

TEST_F(DriveCCreation, NeverTouchesADriveCThatExists)
{
    ASSERT_TRUE(EnsureDriveC(DriveC(), Template()));
    // One edit, one deletion and one addition: a second copy would show as an overwritten file, a
    // restored file or a wiped folder.
    folder_.Write("data/velmora/drive_c/WINDOWS/WIN.INI", "[windows]\r\nload=clock.exe\r\n");
    std::filesystem::remove(DriveC() / "AUTOEXEC.BAT");
    folder_.Write("data/velmora/drive_c/MINE.TXT", "mine");

    // False means the drive was already there, true that this call made it.
    EXPECT_FALSE(EnsureDriveC(DriveC(), Template()));
    EXPECT_EQ(folder_.Read("data/velmora/drive_c/WINDOWS/WIN.INI"), "[windows]\r\nload=clock.exe\r\n");
    EXPECT_FALSE(std::filesystem::exists(DriveC() / "AUTOEXEC.BAT"));
    EXPECT_EQ(folder_.Read("data/velmora/drive_c/MINE.TXT"), "mine");
}

TEST_F(DriveCCreation, RefusesAFileInDriveCsPlace)
{
    folder_.Write("data/velmora/drive_c", "a file");
    EXPECT_THROW(EnsureDriveC(DriveC(), Template()), std::runtime_error);
    EXPECT_EQ(folder_.Read("data/velmora/drive_c"), "a file");
}

TEST_F(DriveCCreation, MakesNothingWithoutATemplate)
{
    EXPECT_THROW(EnsureDriveC(DriveC(), folder_.Path("no-template")), std::runtime_error);
    // A half-made folder would do lasting harm: the next start would take it for an existing drive
    // C and leave it unfilled.
    EXPECT_FALSE(std::filesystem::exists(DriveC()));
}

TEST(DriveCTemplate, IsARealisticWindowsInstallation)
{
    TestFolder folder;
    std::filesystem::path driveC = folder.Path("drive_c");
    // This copies the template the program ships in its resource folder, not the small one the
    // fixture writes. Without a drive the checks below would mean nothing, hence the ASSERT.
    ASSERT_TRUE(EnsureDriveC(driveC, FindResourceFolder() / "drive_c"));
    for (const char* file : {"AUTOEXEC.BAT", "CONFIG.SYS", "COMMAND.COM", "WINDOWS/WIN.COM", "WINDOWS/PROGMAN.EXE",
                             "WINDOWS/WINFILE.EXE", "WINDOWS/CONTROL.EXE", "WINDOWS/NOTEPAD.EXE"})
        EXPECT_TRUE(std::filesystem::is_regular_file(driveC / file)) << file;
}

} // namespace
