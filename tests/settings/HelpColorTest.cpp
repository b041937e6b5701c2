// The colour text: what stored texts read as, how bad ones fail, and what is written.
#include "settings/HelpColor.h"

#include "settings/EConvertError.h"
#include "tests/platform/kernel/CaseName.h"
#include "tests/support/TemplateDrive.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Table rows go through the parser: one with a colour is also formatted and parsed again, one
// without must raise an error naming the failing part. So a row fills either colour and
// writtenBack or failingPart, and leaves the other side empty. The later tests cover system
// colours, whose value depends on the current colour table, and colours kept in a profile file.
struct ParseCase {
    const char* text;
    std::optional<win::ColorValue> colour;
    const char* failingPart; // when the text fails
    const char* writtenBack;
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << velmora::testing::CaseName(c.text);
}

class HelpColorText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(HelpColorText, ReadsAsAColourOrFailsNamingThePart)
{
    const ParseCase& c = GetParam();
    if (c.colour) {
        win::ColorValue colour = ParseHelpColor(c.text);
        EXPECT_EQ(colour, *c.colour);
        EXPECT_EQ(FormatHelpColor(colour), c.writtenBack);
        // The colour is compared, not the text, because writing normalises it: "$FF" comes back as
        // "255".
        EXPECT_EQ(ParseHelpColor(FormatHelpColor(colour)), colour);
        return;
    }
    try {
        ParseHelpColor(c.text);
        ADD_FAILURE() << "no conversion failure";
    } catch (const EConvertError& error) {
        // The quotes stay even around an empty part, so "0 128" fails with "'' is not a valid
        // integer value".
        EXPECT_EQ(std::string(error.what()), std::string("'") + c.failingPart + "' is not a valid integer value");
    }
}

// Each part keeps only its low eight bits: 300 is 256 + 44 and gives 44, -1 gives 255. A number
// outside 32 bits fails instead. The first two parts end at a blank, and a missing or doubled
// blank leaves an empty part. The third takes all the rest, so "1 2 3 4" fails on "3 4".
INSTANTIATE_TEST_SUITE_P(
    Table, HelpColorText,
    ::testing::Values(ParseCase{"000 128 000", win::RGB(0, 128, 0), nullptr, "0 128 0"},
                      ParseCase{"255 255 0", win::RGB(255, 255, 0), nullptr, "255 255 0"},
                      ParseCase{"300 -1 $FF", win::RGB(44, 255, 255), nullptr, "44 255 255"},
                      ParseCase{"256 512 -256", win::RGB(0, 0, 0), nullptr, "0 0 0"},
                      ParseCase{"+1 $a $FFFFFF80", win::RGB(1, 10, 128), nullptr, "1 10 128"},
                      ParseCase{"-2147483648 2147483647 $FFFFFFFF", win::RGB(0, 255, 255), nullptr, "0 255 255"},
                      ParseCase{"0 128", std::nullopt, "", nullptr}, ParseCase{"0,128,0", std::nullopt, "", nullptr},
                      ParseCase{" 0 128 0", std::nullopt, "", nullptr}, ParseCase{"", std::nullopt, "", nullptr},
                      ParseCase{"0  128 0", std::nullopt, "", nullptr}, ParseCase{"a 2 3", std::nullopt, "a", nullptr},
                      ParseCase{"1 b 3", std::nullopt, "b", nullptr}, ParseCase{"1 2 c", std::nullopt, "c", nullptr},
                      ParseCase{"1 2 3 4", std::nullopt, "3 4", nullptr},
                      ParseCase{"1 2 3 ", std::nullopt, "3 ", nullptr},
                      ParseCase{"0x10 0 0", std::nullopt, "0x10", nullptr},
                      ParseCase{"1 2 2147483648", std::nullopt, "2147483648", nullptr},
                      ParseCase{"1 $100000000 3", std::nullopt, "$100000000", nullptr},
                      ParseCase{"1 2 3\t", std::nullopt, "3\t", nullptr}));

TEST(HelpColorFormat, ASystemColourIsWrittenAsItsCurrentRgb)
{
    EXPECT_EQ(FormatHelpColor(win::SystemColorValue(win::COLOR_WINDOWFRAME)), "0 0 0");
    EXPECT_EQ(FormatHelpColor(-7), "0 0 0");
    EXPECT_EQ(FormatHelpColor(win::SystemColorValue(win::COLOR_BTNFACE)), "192 192 192");
    int index = win::COLOR_BTNFACE;
    win::COLORREF original = win::GetSysColor(index);
    win::COLORREF changed = win::RGB(12, 34, 56);
    // The face colour changes after it was formatted once, so the next text proves that the lookup
    // happens at each formatting.
    win::SetSysColors(1, &index, &changed);
    EXPECT_EQ(FormatHelpColor(win::SystemColorValue(win::COLOR_BTNFACE)), "12 34 56");
    // The colour table is shared beyond this test. The EXPECT above does not return on a mismatch,
    // so the old colour is put back even then.
    win::SetSysColors(1, &index, &original);
}

class HelpColorProfile : public velmora::testing::TemplateDrive {};

TEST_F(HelpColorProfile, AMissingKeyReadsAsGreenAndIsWrittenWithoutLeadingZeros)
{
    ProfileFile win("C:\\WINDOWS\\win.ini");
    win::ColorValue colour = ReadHelpColor(win, "windows help", "macrocolor");
    // Red sits in the lowest byte of a colour value, so 0x008000 is green 128 with no red or blue.
    EXPECT_EQ(colour, 0x008000);
    WriteHelpColor(win, "windows help", "macrocolor", colour);
    EXPECT_EQ(win.ReadText("windows help", "macrocolor", ""), "0 128 0");
}

TEST_F(HelpColorProfile, ABadStoredTextFails)
{
    ProfileFile win("C:\\WINDOWS\\win.ini");
    win.WriteText("windows help", "popupcolor", "0 128");
    EXPECT_THROW(ReadHelpColor(win, "windows help", "popupcolor"), EConvertError);
    // A key that is present but empty fails too; the green default stands in only for an absent
    // key.
    win.WriteText("windows help", "popupcolor", "");
    EXPECT_THROW(ReadHelpColor(win, "windows help", "popupcolor"), EConvertError);
}

} // namespace
} // namespace velmora
