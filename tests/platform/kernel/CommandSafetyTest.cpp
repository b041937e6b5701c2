// The velmora command against hostile or careless outside input, run as a user runs it:
// screenshots go only where a regular file may be written, standard input that is no
// script or never ends is refused, long words stay out of messages, and "profile"
// explains a file it could not read and output it could not write.
#include "platform/kernel/ProfileStore.h"

#include "tests/support/RunCommand.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

// Each test gets its own folder_, with a small WIN.INI under "c" to serve as drive C. Both helpers
// start the built program as a separate process and return its exit status, standard output and
// standard error, which is all the tests judge it by, besides the files it leaves behind.
// Session() writes a script and goes through Velmora(), so both share the same environment and
// streams.
class CommandSafety : public ::testing::Test {
protected:
    void SetUp() override { folder_.Write("c/WINDOWS/WIN.INI", "[windows]\r\nload=\r\n"); }

    // A headless session on the folder's drive C, running script.
    CommandResult Session(const std::string& script) const
    {
        folder_.Write("script.txt", script);
        return Velmora({"--headless", "--drive", "C=" + folder_.Path("c").string(), "--script",
                        folder_.Path("script.txt").string()});
    }

    // An empty optional means two things in streams: for the input it is a closed stream, for the
    // output it means the text is captured in the result's out. By default the input is /dev/null,
    // so a command that reads it meets the end at once instead of waiting for a terminal.
    CommandResult Velmora(const std::vector<std::string>& arguments,
                          const CommandStreams& streams = {"/dev/null", std::nullopt}) const
    {
        // XDG_DATA_HOME is the base of a user's data files. Pointing it into the test folder keeps
        // the run away from the real user's data.
        return RunCommandWith(VELMORA_PROGRAM, arguments, {{"XDG_DATA_HOME", folder_.Path("data").string()}},
                              folder_.Path(), streams);
    }

    TestFolder folder_;
};

// One thing at the screenshot's path that must not be written to. The prepare functions capture
// nothing, so they convert to plain function pointers and get the folder as an argument.
struct RefusedTarget {
    const char* what;
    void (*prepare)(const TestFolder& folder); // makes "shot.png"
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a case would be listed as the raw bytes of the struct.
void PrintTo(const RefusedTarget& c, std::ostream* out)
{
    *out << c.what;
}

// CommandSafety already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ScreenshotRefuses : public CommandSafety, public ::testing::WithParamInterface<RefusedTarget> {};

TEST_P(ScreenshotRefuses, TheTargetWithTheLineAndAnError)
{
    GetParam().prepare(folder_);
    // lstat looks at the link itself. With stat the link that leads nowhere would fail here, and
    // the link to a device would report the device.
    struct stat before {};
    ASSERT_EQ(::lstat(folder_.Path("shot.png").c_str(), &before), 0);
    CommandResult run = Session("wait 10\nscreenshot " + folder_.Path("shot.png").string() + "\nquit\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("line 2: cannot write"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
    struct stat after {};
    ASSERT_EQ(::lstat(folder_.Path("shot.png").c_str(), &after), 0);
    // The same inode shows that no new file was renamed over the target. That would succeed even
    // for the read-only file, as a rename needs write permission on the folder and not on the
    // file.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScreenshotRefuses,
    ::testing::Values(
        RefusedTarget{"FIFO", [](const TestFolder& f) { ::mkfifo(f.Path("shot.png").c_str(), 0644); },
                      "not a regular file"},
        RefusedTarget{"read-only file",
                      [](const TestFolder& f) {
                          f.Write("shot.png", "old");
                          ::chmod(f.Path("shot.png").c_str(), 0444);
                      },
                      "read-only"},
        RefusedTarget{"link to a device",
                      [](const TestFolder& f) { std::filesystem::create_symlink("/dev/null", f.Path("shot.png")); },
                      "not a regular file"},
        RefusedTarget{
            "link that leads nowhere",
            [](const TestFolder& f) { std::filesystem::create_symlink(f.Path("gone.png"), f.Path("shot.png")); },
            "does not exist"},
        RefusedTarget{"folder", [](const TestFolder& f) { std::filesystem::create_directory(f.Path("shot.png")); },
                      "not a regular file"}));

TEST_F(CommandSafety, AScreenshotThroughALinkWritesTheFileItNamesAndKeepsTheLink)
{
    // The old text is three bytes long, so if the file stayed as it was, the check below would see
    // "ld" and fail.
    folder_.Write("real/shot.png", "old");
    std::filesystem::create_symlink(folder_.Path("real/shot.png"), folder_.Path("shot.png"));
    CommandResult run = Session("screenshot " + folder_.Path("shot.png").string() + "\nquit\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink(folder_.Path("shot.png")));
    // A PNG file starts with the byte 0x89 and then the letters "PNG", so the comparison skips one
    // byte.
    EXPECT_EQ(folder_.Read("real/shot.png").substr(1, 3), "PNG");
}

struct UnreadableInput {
    const char* what;
    std::optional<std::filesystem::path> input; // nullopt: closed
    const char* message;
};

void PrintTo(const UnreadableInput& c, std::ostream* out)
{
    *out << c.what;
}

class ScriptFromStandardInput : public CommandSafety, public ::testing::WithParamInterface<UnreadableInput> {};

TEST_P(ScriptFromStandardInput, ThatIsNoScriptIsRefused)
{
    CommandResult run = Velmora({"--headless", "--script", "-"}, CommandStreams{GetParam().input, std::nullopt});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // The bound catches a message that quotes the input, which for /dev/zero would be millions of
    // bytes.
    EXPECT_LT(run.err.size(), 300u) << run.err.substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptFromStandardInput,
    ::testing::Values(UnreadableInput{"closed", std::nullopt, "cannot read the script from standard input"},
                      UnreadableInput{"a folder", "/", "cannot read the script from standard input: it is a folder"},
                      UnreadableInput{"endless", "/dev/zero", "line 1: the script is longer than 16 MB"}));

TEST_F(CommandSafety, AHugeWordIsCutShortInTheMessage)
{
    // 10 MB stays below the 16 MB limit on a script, so the word gets as far as the key lookup and
    // is not refused for the script's size.
    std::string word(10 * 1024 * 1024, 'x');
    CommandResult run = Session("key " + word + "\n");
    // A script with a mistake in it ends with 2, while a screenshot that fails as the script runs
    // ends with 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("line 1: unknown key 'xxxxxxxxxx"), std::string::npos) << run.err.substr(0, 300);
    EXPECT_LT(run.err.size(), 300u);
}

// Sparse: over the profile service's limit without using the disk.
std::string HugeProfile(const TestFolder& folder)
{
    // The file starts with a real value for load, so a command that read just its beginning would
    // print "clock.exe" and be caught.
    std::filesystem::path file = folder.Write("HUGE.INI", "[windows]\r\nload=clock.exe\r\n");
    // One byte over is the smallest size that is refused, which pins the limit exactly.
    std::filesystem::resize_file(file, ProfileStore::MaximumFileSize + 1);
    return file.string();
}

TEST_F(CommandSafety, ProfileGetOfAFileItCannotReadPrintsTheDefaultAndSaysWhy)
{
    std::string file = HugeProfile(folder_);
    CommandResult run = Velmora({"profile", "get", file, "windows", "load", "none"});
    // An unreadable file is no failure for "get": the default goes to standard output with status
    // 0, and the reason goes to standard error, where it cannot mix with the value.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "none\n");
    EXPECT_EQ(run.err, "velmora profile: cannot read " + file +
                           ": it is larger than 256 MB, the most a profile file may hold; printing the default\n");
}

TEST_F(CommandSafety, ProfileSetOnAFileItCannotReadSaysWhyAndLeavesIt)
{
    std::string file = HugeProfile(folder_);
    CommandResult run = Velmora({"profile", "set", file, "windows", "load", "x"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Unable to write to " + file + ": it is larger than 256 MB, the most a profile file may hold\n");
    // The unchanged size shows that the file was neither cut off nor written anew with just the
    // one key.
    EXPECT_EQ(std::filesystem::file_size(file), ProfileStore::MaximumFileSize + 1);
}

TEST_F(CommandSafety, ProfileGetSaysWhenItsOutputCannotBeWritten)
{
    // Every write to /dev/full fails for lack of space. Output this short can sit in a buffer
    // until it is flushed, so the command must check the flush too and not only the print.
    CommandResult run = Velmora({"profile", "get", folder_.Path("c/WINDOWS/WIN.INI").string(), "windows", "load"},
                                CommandStreams{"/dev/null", "/dev/full"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "velmora profile: cannot write to standard output: No space left on device\n");
}

} // namespace
} // namespace velmora
