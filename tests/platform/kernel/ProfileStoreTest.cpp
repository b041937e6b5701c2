// The store keeps parsed files only while they are unchanged on disk: reads of an unchanged
// file parse it once, and any change by another program is seen at the next read.
#include "platform/kernel/ProfileStore.h"

#include "tests/support/TempFolder.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace velmora {
namespace {

using velmora::testing::TempFolder;

class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { file_ = temp_.Write("WIN.INI", "[windows]\r\nload=aaa\r\nrun=\r\n"); }

    timespec ModifiedTime() const
    {
        struct stat status {};
        ::stat(file_.c_str(), &status);
        return status.st_mtim;
    }

    void SetModifiedTime(timespec time) const
    {
        timespec times[2] = {time, time};
        ::utimensat(AT_FDCWD, file_.c_str(), times, 0);
    }

    TempFolder temp_;
    // Files here are trusted by their stamps at once; settling has its own test.
    ProfileStore store_{std::chrono::nanoseconds(0)};
    std::filesystem::path file_;
};

TEST_F(ProfileStoreTest, ReadsOfAnUnchangedFileParseItOnce)
{
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(store_.Read(file_, "windows", "load"), "aaa");
        EXPECT_EQ(store_.Read(file_, "windows", "missing"), std::nullopt);
    }
    EXPECT_EQ(store_.ParseCount(), 1u);
    store_.Forget();
    EXPECT_EQ(store_.Read(file_, "windows", "load"), "aaa");
    EXPECT_EQ(store_.ParseCount(), 2u);
}

// Values read are kept by the section and key as asked; asking again, in any spelling,
// gives what the file says, however the names could run together.
TEST_F(ProfileStoreTest, ReadsAskedAgainGiveTheFilesValuesInEverySpelling)
{
    file_ = temp_.Write("RUN.INI", "[ab]\r\nc=1\r\n[a]\r\nbc=2\r\n");
    struct Ask {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    const Ask asks[] = {{"ab", "c", "1"},         {"a", "bc", "2"},         {"AB", " C ", "1"},
                        {"A", "Bc", "2"},         {"a", "c", std::nullopt}, {"ab", "bc", std::nullopt},
                        {"abc", "", std::nullopt}};
    for (int round = 0; round < 2; ++round)
        for (const Ask& ask : asks)
            EXPECT_EQ(store_.Read(file_, ask.section, ask.key), ask.value)
                << "[" << ask.section << "] " << ask.key << " in round " << round;
    EXPECT_EQ(store_.ParseCount(), 1u);
}

TEST_F(ProfileStoreTest, AValueWrittenIsSeenAtOnceWithoutParsingAgain)
{
    EXPECT_EQ(store_.Read(file_, "windows", "load"), "aaa");
    EXPECT_TRUE(store_.Write(file_, "windows", "load", "bbb"));
    EXPECT_EQ(store_.Read(file_, "windows", "load"), "bbb");
    EXPECT_EQ(store_.ParseCount(), 1u);
}

// Another program edits the file in place, with the same size, and even puts the
// modification time back: the change time still tells.
TEST_F(ProfileStoreTest, AnEditInPlaceOfTheSameSizeIsSeen)
{
    EXPECT_EQ(store_.Read(file_, "windows", "load"), "aaa");
    timespec modified = ModifiedTime();
    temp_.Write("WIN.INI", "[windows]\r\nload=zzz\r\nrun=\r\n");
    SetModifiedTime(modified);
    EXPECT_EQ(store_.Read(file_, "windows", "load"), "zzz");
}

TEST_F(ProfileStoreTest, AFileReplacedByAnotherIsSeen)
{
    EXPECT_EQ(store_.Read(file_, "windows", "load"), "aaa");
    timespec modified = ModifiedTime();
    std::filesystem::path other = temp_.Write("OTHER.INI", "[windows]\r\nload=zzz\r\nrun=\r\n");
    timespec times[2] = {modified, modified};
    ::utimensat(AT_FDCWD, other.c_str(), times, 0);
    std::filesystem::rename(other, file_);
    EXPECT_EQ(store_.Read(file_, "windows", "load"), "zzz");
}

TEST_F(ProfileStoreTest, ADeletedFileReadsAsAbsentAndAWriteCreatesItAfresh)
{
    EXPECT_EQ(store_.Read(file_, "windows", "load"), "aaa");
    std::filesystem::remove(file_);
    EXPECT_EQ(store_.Read(file_, "windows", "load"), std::nullopt);
    EXPECT_TRUE(store_.Write(file_, "windows", "run", "x"));
    EXPECT_EQ(TempFolder::Read(file_), "[windows]\r\nrun=x\r\n");
}

// A write starts from the file as it is on disk, not from what was read before.
TEST_F(ProfileStoreTest, AWriteKeepsAnotherProgramsChange)
{
    EXPECT_EQ(store_.Read(file_, "windows", "load"), "aaa");
    temp_.Write("WIN.INI", "[windows]\r\nload=aaa\r\nrun=other\r\nnew=1\r\n");
    EXPECT_TRUE(store_.Write(file_, "windows", "load", "bbb"));
    EXPECT_EQ(TempFolder::Read(file_), "[windows]\r\nload=bbb\r\nrun=other\r\nnew=1\r\n");
}

TEST_F(ProfileStoreTest, TheSameFileByAnotherSpellingOfItsPathIsOneFile)
{
    EXPECT_EQ(store_.Read(file_, "windows", "load"), "aaa");
    std::filesystem::path other = temp_.Path() / "." / "WIN.INI";
    EXPECT_TRUE(store_.Write(other, "windows", "load", "bbb"));
    EXPECT_EQ(store_.Read(file_, "windows", "load"), "bbb");
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

// On a file system whose times move in coarse steps, a second change soon after the first
// could keep the stamp; so a file changed within the settle time is read every time. The
// settle time is long beside the few reads it must cover, and a run stalled past it
// (which would make the store trust the stamp early) is skipped rather than failed.
TEST(ProfileStoreSettling, AFileChangedJustNowIsReadAgainUntilItsChangeIsPast)
{
    constexpr std::chrono::milliseconds SettleTime(1000);
    TempFolder temp;
    ProfileStore store(SettleTime);
    const auto start = std::chrono::steady_clock::now();
    std::filesystem::path file = temp.Write("WIN.INI", "[windows]\r\nload=aaa\r\n");
    EXPECT_EQ(store.Read(file, "windows", "load"), "aaa");
    EXPECT_EQ(store.Read(file, "windows", "load"), "aaa");
    EXPECT_TRUE(store.Write(file, "windows", "load", "bbb"));
    EXPECT_EQ(store.Read(file, "windows", "load"), "bbb");
    if (std::chrono::steady_clock::now() - start >= SettleTime / 2)
        GTEST_SKIP() << "the machine stalled for longer than the settle time allows";
    EXPECT_EQ(store.ParseCount(), 4u); // both reads, the write, and the read after it
    std::this_thread::sleep_for(SettleTime + std::chrono::milliseconds(100));
    EXPECT_EQ(store.Read(file, "windows", "load"), "bbb");
    EXPECT_EQ(store.Read(file, "windows", "load"), "bbb");
    EXPECT_EQ(store.ParseCount(), 5u);
}

} // namespace
} // namespace velmora
