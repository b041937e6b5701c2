// What a read of a profile file finds: the profile rules for headers, keys, values, line
// ends and the marks a DOS editor leaves.
#include "platform/kernel/ProfileStore.h"

#include "tests/platform/kernel/CaseName.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using velmora::testing::TempFolder;
using namespace std::string_literals;

// Writes the content of each case to a file, reads one key from it with a new store and compares
// the result with the expected value. The table covers the rules for a single lookup; the tests
// after it cover paths that hold no readable file and the lists of section and key names. A store
// is made for each test, so no result rests on a file parsed for another.
struct ReadCase {
    const char* what;
    std::string content;
    const char* section;
    const char* key;
    std::optional<std::string> expected; // nullopt: absent
};

// Gives GoogleTest the case's description to print in place of the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << velmora::testing::CaseName(std::string(c.what));
}

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsTheValue)
{
    const ReadCase& c = GetParam();
    TempFolder temp;
    ProfileStore store;
    std::filesystem::path file = temp.Write("TEST.INI", c.content);
    // Both sides are optionals, so an empty value and an absent key are different results: "k="
    // has to give an empty string, and a missing k has to give nullopt.
    EXPECT_EQ(store.Read(file, c.section, c.key), c.expected) << c.what;
}

// Many rows stand in pairs that tell two readings apart: [a]b] is found as "a]b" and not as "a".
// Blanks go first and then one pair of equal quotes, so k= "  x  " keeps the two blanks on each
// side of the x, and ""x"" gives "x" with its inner quotes. With x in [a] and k in a later [A], k
// is absent, because the search stops at the first section of that name. In new rows, mind that a
// hex escape takes in every hex digit after it, so a letter from a to f there needs a split
// literal.
const ReadCase ReadCases[] = {
    {"plain", "[windows]\r\nload=clock.exe\r\n", "windows", "load", "clock.exe"},
    {"names without regard to case", "[Windows]\r\nLoad=clock.exe\r\n", "WINDOWS", "lOAD", "clock.exe"},
    {"1252 letters without regard to case", "[Caf\xC9]\r\n\xC9t\xC9=1\r\n", "caf\xE9", "\xE9T\xE9", "1"},
    {"no prefix match of a key", "[windows]\r\nloadx=1\r\n", "windows", "load", std::nullopt},
    {"no prefix match of a key, other way", "[windows]\r\nload=1\r\n", "windows", "loa", std::nullopt},
    {"no prefix match of a section", "[windowsx]\r\nload=1\r\n", "windows", "load", std::nullopt},
    {"blanks around the header", "  [  windows  ]  \r\nload=1\r\n", "windows", "load", "1"},
    {"blanks around the caller's names", "[windows]\r\nload=1\r\n", " windows ", "\tload ", "1"},
    {"blanks inside a section name", "[windows help]\r\njumpcolor=1\r\n", "windows help", "jumpcolor", "1"},
    {"blanks inside a section name count", "[windows help]\r\njumpcolor=1\r\n", "windowshelp", "jumpcolor",
     std::nullopt},
    {"text after the header ignored", "[boot] ; the boot section\r\nshell=progman.exe\r\n", "boot", "shell",
     "progman.exe"},
    {"header runs to its last bracket", "[a]b]\r\nk=1\r\n", "a]b", "k", "1"},
    {"header cut at the first bracket is another name", "[a]b]\r\nk=1\r\n", "a", "k", std::nullopt},
    {"a bracket line without a closing bracket is no header", "[a]\r\n[b\r\nk=1\r\n", "a", "k", "1"},
    {"no header from an unclosed bracket", "[a]\r\n[b\r\nk=1\r\n", "b", "k", std::nullopt},
    {"blanks around key and value", "[a]\r\n  key  =  value  \r\n", "a", "key", "value"},
    {"tabs around key and value", "[a]\r\n\tkey\t=\tvalue\t\r\n", "a", "key", "value"},
    {"blanks inside a key", "[a]\r\nmy key=v\r\n", "a", "my key", "v"},
    {"blanks inside a value", "[a]\r\nk=two  words\r\n", "a", "k", "two  words"},
    {"value after the first equals sign", "[a]\r\nk=x=y\r\n", "a", "k", "x=y"},
    {"empty value is not the default", "[a]\r\nk=\r\n", "a", "k", ""},
    {"blank value is empty", "[a]\r\nk=   \r\n", "a", "k", ""},
    {"double quotes removed", "[a]\r\nk=\"two words\"\r\n", "a", "k", "two words"},
    {"single quotes removed", "[a]\r\nk='two words'\r\n", "a", "k", "two words"},
    {"quotes within blanks removed", "[a]\r\nk =  \"x\"  \r\n", "a", "k", "x"},
    {"blanks inside quotes kept", "[a]\r\nk= \"  x  \" \r\n", "a", "k", "  x  "},
    {"only one pair removed", "[a]\r\nk=\"\"x\"\"\r\n", "a", "k", "\"x\""},
    {"empty quotes", "[a]\r\nk=\"\"\r\n", "a", "k", ""},
    {"unmatched quotes stay", "[a]\r\nk=\"x'\r\n", "a", "k", "\"x'"},
    {"a lone quote stays", "[a]\r\nk=\"\r\n", "a", "k", "\""},
    {"inner quote kept", "[a]\r\nk=\"a\"b\"\r\n", "a", "k", "a\"b"},
    {"quote at one end only", "[a]\r\nk=\"abc\r\n", "a", "k", "\"abc"},
    {"comment line", "[a]\r\n;k=1\r\nk=2\r\n", "a", "k", "2"},
    {"indented comment line", "[a]\r\n  ;k=1\r\n", "a", "k", std::nullopt},
    {"hash is no comment", "[a]\r\n#k=1\r\n", "a", "#k", "1"},
    {"a line without equals is no key", "[a]\r\nk\r\nk=2\r\n", "a", "k", "2"},
    {"a blank line does not end a section", "[a]\r\n\r\n   \r\nk=1\r\n", "a", "k", "1"},
    {"first section of a name wins", "[a]\r\nk=1\r\n[A]\r\nk=2\r\n", "a", "k", "1"},
    {"only the first section of a name is searched", "[a]\r\nx=1\r\n[A]\r\nk=2\r\n", "a", "k", std::nullopt},
    {"first key of a name wins", "[a]\r\nk=1\r\nK=2\r\n", "a", "k", "1"},
    {"key before any section", "k=1\r\n[a]\r\n", "a", "k", std::nullopt},
    {"key of the next section", "[a]\r\n[b]\r\nk=1\r\n", "a", "k", std::nullopt},
    {"LF line ends", "[a]\nj=0\nk=1\n", "a", "k", "1"},
    {"lone CR line ends", "[a]\rj=0\rk=1\r", "a", "k", "1"},
    {"mixed line ends", "[a]\r\nj=0\nk=1\rl=2\r\n", "a", "l", "2"},
    {"mixed line ends, middle", "[a]\r\nj=0\nk=1\rl=2\r\n", "a", "k", "1"},
    {"CR CR LF is an empty line between", "[a]\r\r\nk=1\r\n", "a", "k", "1"},
    {"last line without line end", "[a]\r\nk=1", "a", "k", "1"},
    {"end-of-file mark after the last line", "[a]\r\nk=1\r\n\x1A", "a", "k", "1"},
    {"end-of-file mark on the value's line", "[a]\r\nk=1\x1A", "a", "k", "1"},
    {"end-of-file mark line is blank", "[a]\r\n\x1A\r\nk=1\r\n", "a", "k", "1"},
    {"byte-order mark skipped", "\xEF\xBB\xBF[a]\r\nk=1\r\n", "a", "k", "1"},
    {"bytes 0x80-0xFF pass through", "[a]\r\nk=\x80\xE9\xFF\r\n", "a", "k", "\x80\xE9\xFF"},
    {"empty section name", "[]\r\nk=1\r\n", "", "k", "1"},
    {"empty file", "", "a", "k", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Table, ProfileRead, ::testing::ValuesIn(ReadCases));

TEST(ProfileReadAbsent, NoFileAndAFolderReadAsAbsent)
{
    TempFolder temp;
    ProfileStore store;
    // Here just the file is missing, in the next line its folder too. Both give the same nullopt
    // as a key that is not in the file.
    EXPECT_EQ(store.Read(temp / "MISSING.INI", "a", "k"), std::nullopt);
    EXPECT_EQ(store.Read(temp / "NOFOLDER/X.INI", "a", "k"), std::nullopt);
    // Linux lets a folder be opened for reading and fails only when it is read, so a path that
    // exists and opens is not yet a file with content.
    EXPECT_EQ(store.Read(temp.MakeFolder("FOLDER.INI"), "a", "k"), std::nullopt);
}

TEST(ProfileNames, ListsSectionsAndKeysInFileOrder)
{
    TempFolder temp;
    ProfileStore store;
    // The content mixes what a listing has to leave out, a key before any header and a comment
    // line, with what it has to keep: a repeated key, a section without keys and a section name
    // that comes back in other letters.
    std::filesystem::path file = temp.Write(
        "TEST.INI", "k0=x\r\n[ First ]\r\n b = 1\r\n;c=2\r\nA=3\r\nb=4\r\n\r\n[second]\r\n[first]\r\nz=1\r\n");
    // Names come without the blanks inside the brackets and in the file's own spelling. "First"
    // and "first" are both listed, although a lookup treats them as one name and finds only the
    // earlier one.
    EXPECT_EQ(store.SectionNames(file), (std::vector<std::string>{"First", "second", "first"}));
    // Asking for FIRST finds [ First ], and its keys end at [second]. So b is listed twice, once
    // for each line, and z is missing because it belongs to the later [first].
    EXPECT_EQ(store.KeyNames(file, "FIRST"), (std::vector<std::string>{"b", "A", "b"}));
    // A section that exists but has no keys gives an empty list, while the unknown section in the
    // next line gives nullopt, so a caller can tell the two apart.
    EXPECT_EQ(store.KeyNames(file, "second"), std::vector<std::string>{});
    EXPECT_EQ(store.KeyNames(file, "third"), std::nullopt);
}

} // namespace
} // namespace velmora
