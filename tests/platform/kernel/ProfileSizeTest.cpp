// Profile files of every size: the store reads up to its stated limit and treats a
// larger file as unreadable, without reading it and without ever replacing it; a parsed
// file takes a small multiple of its size, whatever its lines are like.
#include "platform/kernel/ProfileDocument.h"
#include "platform/kernel/ProfileStore.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

using velmora::testing::TempFolder;

class ProfileOverLimit : public ::testing::TestWithParam<std::uintmax_t> {};

// The files are sparse: a size over the limit costs no disk.
TEST_P(ProfileOverLimit, ReadsAsUnreadableAndIsNeverReplaced)
{
    TempFolder temp;
    std::filesystem::path file = temp.Write("HUGE.INI", "[windows]\r\nload=clock.exe\r\n");
    std::filesystem::resize_file(file, GetParam());
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    ProfileStore store;
    EXPECT_EQ(store.Read(file, "windows", "load"), std::nullopt);
    ASSERT_TRUE(store.Problem());
    EXPECT_NE(store.Problem()->find("larger than 256 MB"), std::string::npos) << *store.Problem();
    EXPECT_FALSE(store.Write(file, "windows", "load", "x"));
    EXPECT_TRUE(store.Problem());

    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(temp.Entries(), std::set<std::string>{"HUGE.INI"});
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProfileOverLimit,
                         ::testing::Values(ProfileStore::MaximumFileSize + 1, std::uintmax_t{4} << 30));

TEST(ProfileSize, AFileAtTheLimitIsRead)
{
    TempFolder temp;
    // Blank lines up to the limit, then the key as the file's last line.
    std::string tail = "\n[windows]\nload=clock.exe";
    std::filesystem::path file = temp.Write("FULL.INI", "");
    std::filesystem::resize_file(file, ProfileStore::MaximumFileSize - tail.size());
    {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << tail;
    }
    ProfileStore store;
    EXPECT_EQ(store.Read(file, "windows", "load"), "clock.exe");
    EXPECT_EQ(store.Problem(), std::nullopt);
}

TEST(ProfileSize, AnUnreadableFileSaysWhy)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempFolder temp;
    std::filesystem::path file = temp.Write("WIN.INI", "[windows]\r\nload=\r\n");
    ::chmod(file.c_str(), 0);
    ProfileStore store;
    EXPECT_EQ(store.Read(file, "windows", "load"), std::nullopt);
    EXPECT_EQ(store.Problem(), "Permission denied");
}

// The bytes allocated and not yet freed, from the allocator's own count.
[[maybe_unused]] std::size_t HeapInUse()
{
    struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct ShapeCase {
    const char* what;
    std::string (*line)(std::size_t number);
};

void PrintTo(const ShapeCase& c, std::ostream* out)
{
    *out << c.what;
}

class ProfileDocumentMemory : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ProfileDocumentMemory, HoldsAboutFiveTimesTheFileAtMost)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own counts";
#else
    std::string content = "[s]\n";
    for (std::size_t number = 0; content.size() < 4 * 1024 * 1024; ++number)
        content += GetParam().line(number);
    std::size_t size = content.size();
    std::size_t before = HeapInUse();
    ProfileDocument document(std::move(content));
    // Lookups order the sections and keys they search.
    const ProfileDocument::Section* section = document.FindSection("s");
    ASSERT_NE(section, nullptr);
    document.FindKey(*section, "missing");
    std::size_t held = size + HeapInUse() - before;
    EXPECT_LE(held, 5 * size + size / 10) << GetParam().what << ": " << held << " bytes for a file of " << size;
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ProfileDocumentMemory,
    ::testing::Values(ShapeCase{"LF only", [](std::size_t) { return std::string("\n"); }},
                      ShapeCase{"CR LF only", [](std::size_t) { return std::string("\r\n"); }},
                      ShapeCase{"tiny keys", [](std::size_t) { return std::string("a=\n"); }},
                      ShapeCase{"distinct keys", [](std::size_t n) { return "k" + std::to_string(n) + "=\n"; }},
                      ShapeCase{"tiny sections", [](std::size_t) { return std::string("[]\n"); }},
                      ShapeCase{"distinct sections", [](std::size_t n) { return "[" + std::to_string(n) + "]\n"; }}));

} // namespace
} // namespace velmora
