// Key names and combinations as scripts write them, to virtual-key codes.
#include "platform/display/KeyNames.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

struct NamedCombo {
    const char* text;
    KeyCombo expected;
};

void PrintTo(const NamedCombo& value, std::ostream* out)
{
    *out << value.text;
}

class KeyComboParses : public testing::TestWithParam<NamedCombo> {};

TEST_P(KeyComboParses, ToItsCodeAndModifiers)
{
    std::optional<KeyCombo> combo = ParseKeyCombo(GetParam().text);
    ASSERT_TRUE(combo.has_value()) << GetParam().text;
    EXPECT_EQ(*combo, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, KeyComboParses,
    testing::Values(NamedCombo{"Enter", {0x0D}}, NamedCombo{"RETURN", {0x0D}}, NamedCombo{"Esc", {0x1B}},
                    NamedCombo{"Tab", {0x09}}, NamedCombo{"Space", {0x20}}, NamedCombo{"Backspace", {0x08}},
                    NamedCombo{"Del", {0x2E}}, NamedCombo{"Home", {0x24}}, NamedCombo{"PgDn", {0x22}},
                    NamedCombo{"Up", {0x26}}, NamedCombo{"Down", {0x28}}, NamedCombo{"Right", {0x27}},
                    NamedCombo{"F1", {0x70}}, NamedCombo{"f10", {0x79}}, NamedCombo{"F12", {0x7B}},
                    NamedCombo{"a", {'A'}}, NamedCombo{"Z", {'Z'}}, NamedCombo{"7", {'7'}}, NamedCombo{",", {0xBC}},
                    NamedCombo{"\\", {0xDC}}, NamedCombo{"Alt", {0x12}}, NamedCombo{"Shift+Tab", {0x09, true}},
                    NamedCombo{"Alt+H", {'H', false, false, true}},
                    NamedCombo{"Ctrl+Alt+Delete", {0x2E, false, true, true}},
                    NamedCombo{"control+shift+a", {'A', true, true, false}}));

TEST(KeyNames, RefusesWhatNamesNoKey)
{
    for (const char* text : {"", "+", "Shift+", "+A", "Enterprise", "F0", "F13", "F01", "Hyper+A", "ab", "Alt++", "é"})
        EXPECT_FALSE(ParseKeyCombo(text).has_value()) << '"' << text << '"';
}

} // namespace
