// Writes that must fail: each reports failure and leaves the folder exactly as it was,
// the old file byte for byte and no temporary file.
#include "platform/kernel/ProfileStore.h"

#include "tests/platform/kernel/CaseName.h"
#include "tests/support/TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {
namespace {

using velmora::testing::TempFolder;
using namespace std::string_literals;

// Attempts writes that cannot succeed and compares the folder before and after. One table holds
// names and values to refuse, a second holds functions that prepare a target no write can reach,
// and the last test limits the file size in a child process. WinIni is the content that has to
// survive; it already holds windows and load, so a write there would change a line rather than add
// one.
const std::string WinIni =
    "; WIN.INI\r\n[windows]\r\nload=\r\nrun=\r\nBeep=yes\r\n\r\n[Desktop]\r\nWallpaper=(None)\r\n";

struct RefusedCase {
    const char* what;
    std::string section;
    std::string key;
    // A std::string, because a value may hold a NUL byte: "x\0y"s has three bytes, while a plain C
    // string would end after the x.
    std::string value;
};

// GoogleTest finds this function through the type's namespace and prints a case with it instead of
// dumping the bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << velmora::testing::CaseName(std::string(c.what));
}

class ProfileRefusedWrite : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ProfileRefusedWrite, LeavesTheFileWhole)
{
    const RefusedCase& c = GetParam();
    TempFolder temp;
    ProfileStore store;
    std::filesystem::path file = temp.Write("WIN.INI", WinIni);
    EXPECT_FALSE(store.Write(file, c.section, c.key, c.value)) << c.what;
    // The whole file is compared, not just the key that was asked for, because a forged line could
    // stand anywhere while load still reads as before.
    EXPECT_EQ(TempFolder::Read(file), WinIni) << c.what;
    EXPECT_EQ(temp.Entries(), std::set<std::string>{"WIN.INI"}) << c.what;
}

// The first row, written raw, would give the lines load=x and run=evil.exe ahead of the file's own
// run=, and a read takes the first key of a name. The key "load=evil.exe" with an empty value
// would give load=evil.exe=, which reads as load with the value "evil.exe=", since a key ends at
// the first equals sign.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileRefusedWrite,
    ::testing::Values(
        // Written raw, each of these would forge a key that then wins over the real one.
        RefusedCase{"LF in a value", "windows", "load", "x\nrun=evil.exe"},
        RefusedCase{"CR in a value", "windows", "load", "x\r[boot]"},
        RefusedCase{"CR LF in a value", "windows", "load", "x\r\n"},
        RefusedCase{"NUL in a value", "windows", "load", "x\0y"s}, RefusedCase{"LF in a key", "windows", "lo\nad", "x"},
        RefusedCase{"LF in a section", "win\ndows", "load", "x"},
        RefusedCase{"CR in a new section", "new\rsection", "load", "x"},
        RefusedCase{"equals sign in a key", "windows", "load=evil.exe", ""},
        RefusedCase{"key that reads as a header", "windows", "[boot]", "x"},
        RefusedCase{"key that reads as a comment", "windows", " ;load", "x"},
        // "[]" and "=x" are lines no read finds again.
        RefusedCase{"empty section", "", "load", "x"}, RefusedCase{"blank section", " \t", "load", "x"},
        RefusedCase{"empty key", "windows", "", "x"}, RefusedCase{"blank key", "windows", "  ", "x"}));

// Each case prepares the target of a write that the file system or the DOS read-only rule
// refuses.
struct FailingTarget {
    const char* what;
    // Runs inside the test body, so each case builds its target in its own folder. It returns the
    // path to write to, which need not exist. Being a plain function pointer, it takes only
    // lambdas without captures.
    std::filesystem::path (*prepare)(const TempFolder& temp);
};

void PrintTo(const FailingTarget& c, std::ostream* out)
{
    *out << velmora::testing::CaseName(std::string(c.what));
}

class ProfileFailedWrite : public ::testing::TestWithParam<FailingTarget> {};

TEST_P(ProfileFailedWrite, ReturnsFailureAndLeavesEverythingAsItWas)
{
    const FailingTarget& c = GetParam();
    TempFolder temp;
    ProfileStore store;
    std::filesystem::path file = c.prepare(temp);
    // Taken after prepare has run, so that what it created counts as the state to keep.
    std::set<std::string> entries = temp.Entries();
    // Only a regular file has content to compare. For a missing file, a folder or a link that
    // leads nowhere this is nullopt, and the list of entries alone is checked.
    std::optional<std::string> before =
        std::filesystem::is_regular_file(file) ? std::optional(TempFolder::Read(file)) : std::nullopt;
    EXPECT_FALSE(store.Write(file, "windows", "load", "clock.exe")) << c.what;
    // The first write names a key that WinIni has, this one a section it lacks, so both changing a
    // line and adding a section have to fail.
    EXPECT_FALSE(store.Write(file, "NewSection", "key", "1")) << c.what;
    EXPECT_EQ(temp.Entries(), entries) << c.what;
    if (before) {
        EXPECT_EQ(TempFolder::Read(file), *before) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileFailedWrite,
    ::testing::Values(FailingTarget{"read-only file, even for root",
                                    [](const TempFolder& temp) {
                                        // The mode bits do not stop root from opening the file,
                                        // and replacing a file by a rename needs write permission
                                        // on its folder only. The refusal therefore has to come
                                        // from a look at the file's own mode.
                                        std::filesystem::path file = temp.Write("WIN.INI", WinIni);
                                        ::chmod(file.c_str(), 0444);
                                        return file;
                                    }},
                      FailingTarget{"file without any permission",
                                    [](const TempFolder& temp) {
                                        std::filesystem::path file = temp.Write("WIN.INI", WinIni);
                                        ::chmod(file.c_str(), 0000);
                                        return file;
                                    }},
                      FailingTarget{"missing folder", [](const TempFolder& temp) { return temp / "NOFOLDER/WIN.INI"; }},
                      FailingTarget{"the path is a folder",
                                    [](const TempFolder& temp) {
                                        temp.Write("WIN.INI/inside.txt", "x");
                                        return temp / "WIN.INI";
                                    }},
                      FailingTarget{"the folder is a file",
                                    [](const TempFolder& temp) {
                                        // WINDOWS is a regular file here, so the lookup fails
                                        // because a part of the path is no folder, which is
                                        // another error than that of a missing folder.
                                        temp.Write("WINDOWS", "x");
                                        return temp / "WINDOWS/WIN.INI";
                                    }},
                      FailingTarget{"a link that leads nowhere", [](const TempFolder& temp) {
                                        // The link's target lies in a folder that does not exist,
                                        // so following the link finds no place to create the file.
                                        // Replacing the link itself would count as a successful
                                        // write and fail the test.
                                        std::filesystem::create_symlink(temp / "gone/WIN.INI", temp / "WIN.INI");
                                        return temp / "WIN.INI";
                                    }}));

// The disk filling up is played by a file-size limit in a child process: the new content
// cannot be written in full.
TEST(ProfileFailedWriteDiskFull, LeavesTheOldFileWholeAndNoTemporaryFile)
{
    TempFolder temp;
    std::filesystem::path file = temp.Write("WIN.INI", WinIni);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process. Ignored, it lets the write call return an error
        // that the store can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // WinIni has 76 bytes, so the limit is 92, while the new content needs 76 + 4096 = 4172.
        // The hard limit is lowered too, which is one more reason to do this in a child: the test
        // process keeps its own limits.
        rlimit limit{WinIni.size() + 16, WinIni.size() + 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ProfileStore store;
        // Success is the wrong answer here, so the child exits with 1 if the write claims it and
        // with 0 if it reports failure. Leaving by _exit runs no destructors, so the child's copy
        // of temp does not act on the folder the parent still checks.
        bool written = store.Write(file, "windows", "load", std::string(4096, 'x'));
        ::_exit(written ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status, so this must hold before the status is looked
    // at.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not report failure";
    EXPECT_EQ(TempFolder::Read(file), WinIni);
    EXPECT_EQ(temp.Entries(), std::set<std::string>{"WIN.INI"});
}

} // namespace
} // namespace velmora
