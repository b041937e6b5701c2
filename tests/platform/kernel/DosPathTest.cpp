// DOS path parsing: what a path written by a program names, and what is refused.
#include "platform/kernel/DosPath.h"
#include "tests/platform/kernel/CaseName.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct ParseCase {
    const char* text;
    const char* base;     // nullptr: parsed without a base
    const char* expected; // nullptr: refused
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << velmora::testing::CaseName(std::string(c.text) + (c.base ? std::string(" from ") + c.base : ""));
}

class DosPathParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DosPathParse, NamesThePathOrRefusesIt)
{
    const ParseCase& c = GetParam();
    std::optional<DosPath> base = c.base ? DosPath::Parse(c.base) : std::nullopt;
    std::optional<DosPath> path = DosPath::Parse(c.text, base ? &*base : nullptr);
    if (c.expected) {
        ASSERT_TRUE(path) << c.text;
        EXPECT_EQ(path->Text(), c.expected) << c.text;
    } else {
        EXPECT_FALSE(path) << c.text << " gave " << path->Text();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DosPathParse,
    ::testing::Values(
        ParseCase{"C:\\WINDOWS\\WIN.INI", nullptr, "C:\\WINDOWS\\WIN.INI"},
        ParseCase{"c:/windows/win.ini", nullptr, "C:\\windows\\win.ini"},
        ParseCase{"c:\\windows/system\\", nullptr, "C:\\windows\\system"}, ParseCase{"C:\\", nullptr, "C:\\"},
        ParseCase{"C:/", nullptr, "C:\\"}, ParseCase{"d:\\\\dos\\\\\\x.bat", nullptr, "D:\\dos\\x.bat"},
        ParseCase{"C:\\WINDOWS\\.\\SYSTEM\\..\\WIN.INI", nullptr, "C:\\WINDOWS\\WIN.INI"},
        ParseCase{"C:\\WINDOWS\\..", nullptr, "C:\\"},
        // Nothing climbs above a drive's root.
        ParseCase{"C:\\..\\etc\\passwd", nullptr, nullptr}, ParseCase{"C:\\WINDOWS\\..\\..\\x", nullptr, nullptr},
        ParseCase{"C:\\...\\x", nullptr, nullptr},
        // A host path is no DOS path: without a drive it needs a base, and with one it stays
        // on the drive.
        ParseCase{"/etc/passwd", nullptr, nullptr}, ParseCase{"/etc/passwd", "C:\\WINDOWS", "C:\\etc\\passwd"},
        ParseCase{"WIN.INI", nullptr, nullptr}, ParseCase{"C:WIN.INI", nullptr, nullptr},
        ParseCase{"", nullptr, nullptr}, ParseCase{"", "C:\\WINDOWS", nullptr}, ParseCase{"1:\\x", nullptr, nullptr},
        ParseCase{"C:\\a<b", nullptr, nullptr}, ParseCase{"C:\\a|b", nullptr, nullptr},
        ParseCase{"C:\\a?", nullptr, nullptr}, ParseCase{"C:\\a*", nullptr, nullptr},
        ParseCase{"C:\\a\"b", nullptr, nullptr}, ParseCase{"C:\\a:b", nullptr, nullptr},
        ParseCase{"C:\\a\tb", nullptr, nullptr}, ParseCase{"C:\\caf\xE9.ini", nullptr, "C:\\caf\xE9.ini"},
        // Relative names: to the base on its drive, to the root of another drive.
        ParseCase{"SYSTEM\\VGA.DRV", "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM\\VGA.DRV"},
        ParseCase{"..\\AUTOEXEC.BAT", "C:\\WINDOWS", "C:\\AUTOEXEC.BAT"},
        ParseCase{"..\\..\\AUTOEXEC.BAT", "C:\\WINDOWS", nullptr},
        ParseCase{"\\AUTOEXEC.BAT", "C:\\WINDOWS", "C:\\AUTOEXEC.BAT"},
        ParseCase{"c:X.INI", "C:\\WINDOWS", "C:\\WINDOWS\\X.INI"}, ParseCase{"D:X.INI", "C:\\WINDOWS", "D:\\X.INI"},
        ParseCase{"D:\\X.INI", "C:\\WINDOWS", "D:\\X.INI"}));

TEST(DosPath, ChildRefusesWhatIsNoSingleName)
{
    DosPath windows = *DosPath::Parse("C:\\WINDOWS");
    EXPECT_EQ(windows.Child("win.ini")->Text(), "C:\\WINDOWS\\win.ini");
    for (const char* name : {"", ".", "..", "...", "a\\b", "a/b", "a:b", "a\nb"})
        EXPECT_FALSE(windows.Child(name)) << name;
}

TEST(DosPath, RootTakesEitherCase)
{
    EXPECT_EQ(DosPath::Root('d')->Text(), "D:\\");
    EXPECT_TRUE(DosPath::Root('d')->IsRoot());
    EXPECT_FALSE(DosPath::Root('3'));
}

} // namespace
} // namespace velmora
