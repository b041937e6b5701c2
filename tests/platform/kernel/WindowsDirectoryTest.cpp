// The Windows directory and the buffer contract of GetWindowsDirectory.
#include "platform/kernel/WindowsDirectory.h"
#include "tests/platform/kernel/CaseName.h"

#include <cstring>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Puts the session's default back whatever a test set.
class WindowsDirectoryTest : public ::testing::Test {
protected:
    // The directory outlives the fixture object, and GoogleTest calls this even after a fatal
    // assertion, so a value such as D:\OLD does not reach the next test.
    void TearDown() override { SetWindowsDirectory("C:\\WINDOWS"); }
};

// A copied text returns its length without the NUL, a refused one the size needed with it. A
// caller can therefore compare the result with the size: 10 is below 11, so it was copied; 11 is
// not below 10, so it was not.
struct BufferCase {
    win::UINT size;
    win::UINT expected;
    const char* copied; // nullptr: the buffer is left as it was
};

void PrintTo(const BufferCase& c, std::ostream* out)
{
    *out << velmora::testing::CaseName("size " + std::to_string(c.size));
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class GetWindowsDirectoryBuffer : public WindowsDirectoryTest, public ::testing::WithParamInterface<BufferCase> {};

TEST_P(GetWindowsDirectoryBuffer, CopiesOnlyWhenTheTextAndItsNulFit)
{
    const BufferCase& c = GetParam();
    char buffer[32];
    // The filler exposes a partial copy: at size 10 all 32 bytes must still be '#', although part
    // of the text would have fitted.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(win::GetWindowsDirectory(buffer, c.size), c.expected);
    if (c.copied)
        EXPECT_STREQ(buffer, c.copied);
    else
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#'));
}

// "C:\WINDOWS" is 10 characters and needs 11 bytes.
INSTANTIATE_TEST_SUITE_P(Table, GetWindowsDirectoryBuffer,
                         ::testing::Values(BufferCase{32, 10, "C:\\WINDOWS"}, BufferCase{11, 10, "C:\\WINDOWS"},
                                           BufferCase{10, 11, nullptr}, BufferCase{1, 11, nullptr},
                                           BufferCase{0, 11, nullptr}));

TEST_F(WindowsDirectoryTest, NullBufferAsksForTheSize)
{
    EXPECT_EQ(win::GetWindowsDirectory(nullptr, 0), 11);
}

struct SetCase {
    const char* given;
    const char* kept; // nullptr: refused, and the old directory stays
};

void PrintTo(const SetCase& c, std::ostream* out)
{
    *out << velmora::testing::CaseName(std::string(c.given));
}

class SetWindowsDirectoryCase : public WindowsDirectoryTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SetWindowsDirectoryCase, KeepsAFullDosPathWrittenWithBackslashes)
{
    const SetCase& c = GetParam();
    // This differs from the default and from every kept value in the table, so both a change and a
    // refusal can be seen.
    SetWindowsDirectory("D:\\OLD");
    if (c.kept) {
        SetWindowsDirectory(c.given);
        EXPECT_EQ(WindowsDirectory().Text(), c.kept);
    } else {
        // The path must be checked before anything is stored, or the old directory would be lost
        // when this throws.
        EXPECT_THROW(SetWindowsDirectory(c.given), std::invalid_argument);
        EXPECT_EQ(WindowsDirectory().Text(), "D:\\OLD");
    }
}

// Slashes turn into backslashes and a trailing one is dropped, except after a bare drive, where it
// marks the root. Refused are a path without a drive, one relative to the drive's current folder,
// one with ".." and one with a wildcard.
INSTANTIATE_TEST_SUITE_P(Table, SetWindowsDirectoryCase,
                         ::testing::Values(SetCase{"c:/win31/", "C:\\win31"}, SetCase{"C:\\", "C:\\"},
                                           SetCase{"E:\\APPS\\WIN", "E:\\APPS\\WIN"}, SetCase{"WINDOWS", nullptr},
                                           SetCase{"C:WINDOWS", nullptr}, SetCase{"C:\\..\\WINDOWS", nullptr},
                                           SetCase{"C:\\WIN?", nullptr}));

TEST_F(WindowsDirectoryTest, ALongestDirectoryStillFitsA144ByteBuffer)
{
    // The prefix takes 3 characters and the W's fill the rest. The maximum leaves out the NUL, so
    // it can be at most 143 for this buffer.
    std::string longest = "C:\\" + std::string(MaximumWindowsDirectory - 3, 'W');
    SetWindowsDirectory(longest);
    char buffer[144];
    EXPECT_EQ(win::GetWindowsDirectory(buffer, sizeof buffer), MaximumWindowsDirectory);
    EXPECT_EQ(buffer, longest);
    EXPECT_THROW(SetWindowsDirectory(longest + "W"), std::invalid_argument);
}

} // namespace
} // namespace velmora
