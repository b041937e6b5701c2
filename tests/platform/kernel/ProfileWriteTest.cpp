// What a write does to a profile file: the one line it must change, one inserted line or
// one appended section, and every other byte as it was.
#include "platform/kernel/ProfileStore.h"

#include "tests/platform/kernel/CaseName.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace velmora {
namespace {

using velmora::testing::TempFolder;
using namespace std::string_literals;

// Drives ProfileStore against real files in a temporary folder and compares the outcome byte for
// byte. Each table row holds the bytes before, one edit and the bytes after; the parameterised
// test lays the row out as TEST.INI, applies the edit through a store and reads the file back. The
// tests after the table check what comparing text cannot show: inode and modification time,
// creation, mode, owner and symbolic links. Each test builds its own TempFolder, so no file
// carries over to the next.
enum class Edit { Set, RemoveKey, RemoveSection };

// Both before and after are whole file contents, so line ends, a byte-order mark and a final 0x1A
// count in the comparison. Rows that remove a key leave value empty, and rows that remove a
// section leave key empty too.
struct WriteCase {
    const char* what;
    std::string before;
    Edit edit;
    const char* section;
    const char* key;
    std::string value;
    std::string after;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// WriteCase. Without it a row would be printed as a dump of the object's bytes.
void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << velmora::testing::CaseName(std::string(c.what));
}

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyWhatItMust)
{
    const WriteCase& c = GetParam();
    TempFolder temp;
    ProfileStore store;
    std::filesystem::path file = temp.Write("TEST.INI", c.before);
    // Starts false so that an Edit without a branch below fails the first expectation.
    bool done = false;
    switch (c.edit) {
    case Edit::Set:
        done = store.Write(file, c.section, c.key, c.value);
        break;
    case Edit::RemoveKey:
        done = store.RemoveKey(file, c.section, c.key);
        break;
    case Edit::RemoveSection:
        done = store.RemoveSection(file, c.section);
        break;
    }
    // True means the file is now as asked, not that it changed: the row removing the missing key x
    // expects true and identical bytes.
    EXPECT_TRUE(done) << c.what;
    EXPECT_EQ(TempFolder::Read(file), c.after) << c.what;
    if (c.edit == Edit::Set) {
        // A second store has nothing remembered from the first, so the value must come from the
        // file. Reading drops outer blanks, hence the Trim: the row that stores " x " must read
        // back "x". A 0x1A behind the value is no part of it either.
        ProfileStore fresh;
        EXPECT_EQ(fresh.Read(file, c.section, c.key), ProfileDocument::Trim(c.value)) << c.what;
    }
    // Any helper file used while writing must be gone or renamed onto the target by now.
    EXPECT_EQ(temp.Entries(), std::set<std::string>{"TEST.INI"}) << c.what;
}

// The rows fix where text goes and which line end it gets. A file without a final line end stays
// so after an insertion: adding j=2 behind an unterminated k=1 ends the old line with CRLF and
// leaves the new one open. A 0x1A stays the last byte. A new section gets one blank line before
// it, reusing one that is there, and none in an empty file. Removing an unterminated last key also
// takes the line end before it, so j=2 goes and k=1 becomes the open last line.
const WriteCase WriteCases[] = {
    {"value replaced", "[a]\r\nk=old\r\n", Edit::Set, "a", "k", "new", "[a]\r\nk=new\r\n"},
    {"key spelling and spacing kept", "[A]\r\n  Key =  old   \r\nz=1\r\n", Edit::Set, "a", "KEY", "new value",
     "[A]\r\n  Key =  new value   \r\nz=1\r\n"},
    {"stored quotes are part of the value replaced", "[a]\r\nk=\"old\"\r\n", Edit::Set, "a", "k", "new",
     "[a]\r\nk=new\r\n"},
    {"empty value written", "[a]\r\nk=1\r\n", Edit::Set, "a", "k", "", "[a]\r\nk=\r\n"},
    {"empty value replaced", "[a]\r\nk=\r\nj=2\r\n", Edit::Set, "a", "k", "1", "[a]\r\nk=1\r\nj=2\r\n"},
    {"first of twice-standing keys and sections changed", "[a]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\n", Edit::Set, "a", "k",
     "9", "[a]\r\nk=9\r\nk=2\r\n[a]\r\nk=3\r\n"},
    {"new key after the last key line, before the next section's comment",
     "[a]\r\nk=1\r\n\r\n; about b\r\n[b]\r\nx=1\r\n", Edit::Set, "a", "New", "2",
     "[a]\r\nk=1\r\nNew=2\r\n\r\n; about b\r\n[b]\r\nx=1\r\n"},
    {"new key after comments inside the section", "[a]\r\n; k\r\nk=1\r\n; j\r\nj=1\r\n; end\r\n", Edit::Set, "a", "i",
     "2", "[a]\r\n; k\r\nk=1\r\n; j\r\nj=1\r\ni=2\r\n; end\r\n"},
    {"new key in a section without keys", "[a]\r\n\r\n[b]\r\n", Edit::Set, "a", "k", "1", "[a]\r\nk=1\r\n\r\n[b]\r\n"},
    {"new key goes to the first of twice-standing sections", "[a]\r\nk=1\r\n[A]\r\nj=2\r\n", Edit::Set, "a", "j", "9",
     "[a]\r\nk=1\r\nj=9\r\n[A]\r\nj=2\r\n"},
    {"new key in a file without a final line end", "[a]\r\nk=1", Edit::Set, "a", "j", "2", "[a]\r\nk=1\r\nj=2"},
    {"new key before the end-of-file mark on the last line", "[a]\r\nk=1\x1A", Edit::Set, "a", "j", "2",
     "[a]\r\nk=1\r\nj=2\x1A"},
    {"new key before the end-of-file mark's own line", "[a]\r\nk=1\r\n\x1A", Edit::Set, "a", "j", "2",
     "[a]\r\nk=1\r\nj=2\r\n\x1A"},
    {"new key takes LF in an LF file", "[a]\nk=1\n", Edit::Set, "a", "j", "2", "[a]\nk=1\nj=2\n"},
    {"new key takes CR in a CR file", "[a]\rk=1\r", Edit::Set, "a", "j", "2", "[a]\rk=1\rj=2\r"},
    {"new key takes the line end of the line it follows", "[a]\r\nk=1\n[b]\r\n", Edit::Set, "a", "j", "2",
     "[a]\r\nk=1\nj=2\n[b]\r\n"},
    {"new section after a blank line", "[a]\r\nk=1\r\n", Edit::Set, "New Section", "Key", "v",
     "[a]\r\nk=1\r\n\r\n[New Section]\r\nKey=v\r\n"},
    {"new section after an existing blank line", "[a]\r\nk=1\r\n\r\n", Edit::Set, "b", "x", "1",
     "[a]\r\nk=1\r\n\r\n[b]\r\nx=1\r\n"},
    {"new section in a file without a final line end", "[a]\r\nk=1", Edit::Set, "b", "x", "1",
     "[a]\r\nk=1\r\n\r\n[b]\r\nx=1"},
    {"new section before the end-of-file mark", "[a]\r\nk=1\r\n\x1A", Edit::Set, "b", "x", "1",
     "[a]\r\nk=1\r\n\r\n[b]\r\nx=1\r\n\x1A"},
    {"new section before the end-of-file mark on the last line", "[a]\r\nk=1\x1A", Edit::Set, "b", "x", "1",
     "[a]\r\nk=1\r\n\r\n[b]\r\nx=1\x1A"},
    {"new section in an LF file", "[a]\nk=1\n", Edit::Set, "b", "x", "1", "[a]\nk=1\n\n[b]\nx=1\n"},
    // An LF right after the lone CR would join it into one CRLF and lose the blank line.
    {"new section after a last line ending in a lone CR", "[a]\nk=1\r", Edit::Set, "b", "x", "1",
     "[a]\nk=1\r\r[b]\nx=1\n"},
    {"new section in an empty file", "", Edit::Set, "b", "x", "1", "[b]\r\nx=1\r\n"},
    {"new section after a byte-order mark", "\xEF\xBB\xBF", Edit::Set, "b", "x", "1", "\xEF\xBB\xBF[b]\r\nx=1\r\n"},
    {"caller's names trimmed, spelling kept", "", Edit::Set, "  Mixed Case ", " MyKey\t", "v",
     "[Mixed Case]\r\nMyKey=v\r\n"},
    {"value's own blanks written", "[a]\r\nk=1\r\n", Edit::Set, "a", "k", " x ", "[a]\r\nk= x \r\n"},
    {"bytes 0x80-0xFF kept and written", "; caf\xE9\r\n[a]\r\nk=\xE9\r\n", Edit::Set, "a", "k", "\xFF\x80",
     "; caf\xE9\r\n[a]\r\nk=\xFF\x80\r\n"},
    {"end-of-file mark behind the value kept", "[a]\r\nk=1\x1A", Edit::Set, "a", "k", "2", "[a]\r\nk=2\x1A"},
    {"byte-order mark and unknown lines kept", "\xEF\xBB\xBFjunk\r\n[a]\r\nnoequals\r\nk=1\r\n", Edit::Set, "a", "k",
     "2", "\xEF\xBB\xBFjunk\r\n[a]\r\nnoequals\r\nk=2\r\n"},
    {"key removed", "[a]\r\nk=1\r\nj=2\r\n", Edit::RemoveKey, "a", "K", "", "[a]\r\nj=2\r\n"},
    {"last key removed from a file without a final line end", "[a]\r\nk=1\r\nj=2", Edit::RemoveKey, "a", "j", "",
     "[a]\r\nk=1"},
    {"last key removed, the end-of-file mark behind it kept", "[a]\r\nk=1\r\nj=2\x1A", Edit::RemoveKey, "a", "j", "",
     "[a]\r\nk=1\x1A"},
    {"missing key removed changes nothing", "[a]\r\nk=1\r\n", Edit::RemoveKey, "a", "x", "", "[a]\r\nk=1\r\n"},
    {"section removed with the blank lines after it", "[a]\r\nk=1\r\n\r\n[b]\r\nx=1\r\n", Edit::RemoveSection, "A", "",
     "", "[b]\r\nx=1\r\n"},
    {"section removed, the comment leading into the next kept", "[a]\r\nk=1\r\n; b next\r\n[b]\r\n",
     Edit::RemoveSection, "a", "", "", "; b next\r\n[b]\r\n"},
    {"last section removed from a file without a final line end", "[a]\r\nk=1\r\n\r\n[b]\r\nx=1", Edit::RemoveSection,
     "b", "", "", "[a]\r\nk=1\r\n"},
};

// No name generator is given, so the tests are numbered by position and a row inserted in the
// middle renumbers those after it. Identify a row by its description instead.
INSTANTIATE_TEST_SUITE_P(Table, ProfileWrite, ::testing::ValuesIn(WriteCases));

// Rewriting identical bytes would pass any comparison of content, so this test looks at the file's
// metadata to see that no write took place.
TEST(ProfileWriteFile, WritingTheValueAKeyHasLeavesTheFileUntouched)
{
    TempFolder temp;
    ProfileStore store;
    std::filesystem::path file = temp.Write("TEST.INI", "[a]\r\nk = same\r\n");
    // The keyword struct is required here, because the function stat hides the type of the same
    // name.
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    // The file holds "k = same" under [a]: the names must match in spite of case, and the blank
    // after the equals sign must not make the value count as different.
    EXPECT_TRUE(store.Write(file, "A", "K", "same"));
    EXPECT_TRUE(store.RemoveKey(file, "a", "missing"));
    EXPECT_TRUE(store.RemoveSection(file, "missing"));
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // A file replaced by a renamed copy would have another inode; one rewritten in place would
    // keep it and show in the modification time instead.
    EXPECT_EQ(after.st_ino, before.st_ino);
    // The nanoseconds matter because the whole test usually runs within one second.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

TEST(ProfileWriteFile, AMissingFileIsCreatedWithCrLf)
{
    TempFolder temp;
    ProfileStore store;
    EXPECT_TRUE(store.Write(temp / "New.ini", "Hints", "Windows", "1"));
    // With no existing line to copy a line end from, CRLF is used, and no blank line precedes the
    // first section.
    EXPECT_EQ(TempFolder::Read(temp / "New.ini"), "[Hints]\r\nWindows=1\r\n");
    // Removing from a file that is not there creates nothing.
    EXPECT_TRUE(store.RemoveKey(temp / "Other.ini", "a", "k"));
    EXPECT_EQ(temp.Entries(), std::set<std::string>{"New.ini"});
}

TEST(ProfileWriteFile, TheModeIsKept)
{
    TempFolder temp;
    ProfileStore store;
    // No single default mode can satisfy all four rounds. A new file created under a umask of 022,
    // for example, would come out as 0644 where 0666 is expected.
    for (mode_t mode : {0640, 0604, 0666, 0600}) {
        std::filesystem::path file = temp.Write("TEST.INI", "[a]\r\nk=1\r\n");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        EXPECT_TRUE(store.Write(file, "a", "k", "2")) << std::oct << mode;
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        // The mask drops the file type bits, which st_mode also carries, and keeps the permission,
        // set-id and sticky bits.
        EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
    }
}

TEST(ProfileWriteFile, TheOwnerIsKeptWhenRunAsRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another owner";
    TempFolder temp;
    ProfileStore store;
    std::filesystem::path file = temp.Write("TEST.INI", "[a]\r\nk=1\r\n");
    // The two numbers differ so that a swapped owner and group would show. They need not belong to
    // existing accounts, since chown takes plain numbers.
    ASSERT_EQ(::chown(file.c_str(), 1234, 5678), 0);
    EXPECT_TRUE(store.Write(file, "a", "k", "2"));
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 1234u);
    EXPECT_EQ(status.st_gid, 5678u);
}

TEST(ProfileWriteFile, ALinkIsFollowedAndKept)
{
    TempFolder temp;
    ProfileStore store;
    // The target lies in a subfolder, so the link and the file it names have different parent
    // folders.
    std::filesystem::path target = temp.Write("real/TEST.INI", "[a]\r\nk=1\r\n");
    std::filesystem::create_symlink(target, temp / "LINK.INI");
    EXPECT_TRUE(store.Write(temp / "LINK.INI", "a", "k", "2"));
    // Renaming a new file over the link's own path would turn LINK.INI into a regular file and
    // leave the target with k=1. This check looks at the link itself, the next one at the target.
    EXPECT_TRUE(std::filesystem::is_symlink(temp / "LINK.INI"));
    EXPECT_EQ(TempFolder::Read(target), "[a]\r\nk=2\r\n");
}

} // namespace
} // namespace velmora
