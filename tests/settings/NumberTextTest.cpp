// The integer grammar, the stored-number rule and the written form of numbers.
#include "settings/NumberText.h"
#include "tests/platform/kernel/CaseName.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Two tables share this row type: one feeds the rule for stored numbers, the other the stricter
// grammar, and texts such as "0x10" give a number in the first and fail in the second. The last
// test writes numbers and reads them back through the stored-number rule.
struct NumberCase {
    const char* text;
    std::optional<std::int32_t> expected; // nullopt: the rule fails
};

void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << velmora::testing::CaseName(c.text);
}

class StoredNumberRule : public ::testing::TestWithParam<NumberCase> {};

TEST_P(StoredNumberRule, ReadsTheNumberOrFails)
{
    EXPECT_EQ(ParseProfileNumber(GetParam().text), GetParam().expected);
}

// Leading blanks and a leading 0x are each allowed, but not together: " 0x10" fails. A sign goes
// before $ and not before 0x. Hex digits fill 32 bits and wrap, so "$FFFFFFFF" is -1 and
// "-$FFFFFFFF" is 1, while decimals stop at the signed limits. Leading zeros do not count towards
// overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredNumberRule,
    ::testing::Values(
        NumberCase{"25", 25}, NumberCase{"  25", 25}, NumberCase{"25 ", std::nullopt}, NumberCase{"\t25", std::nullopt},
        NumberCase{"+7", 7}, NumberCase{"-1", -1}, NumberCase{"0x1f", 31}, NumberCase{"0X1F", 31},
        NumberCase{"0x10", 16}, NumberCase{"$10", 16}, NumberCase{"-$10", -16}, NumberCase{"+$10", 16},
        NumberCase{"  -$10", -16}, NumberCase{"0x", std::nullopt}, NumberCase{" 0x10", std::nullopt},
        NumberCase{"-0x10", std::nullopt}, NumberCase{"0x-10", std::nullopt}, NumberCase{"0x 10", std::nullopt},
        NumberCase{"12abc", std::nullopt}, NumberCase{"2147483647", 2147483647}, NumberCase{"2147483648", std::nullopt},
        NumberCase{"-2147483648", -2147483647 - 1}, NumberCase{"-2147483649", std::nullopt},
        NumberCase{"99999999999999999999", std::nullopt}, NumberCase{"000000000000000000042", 42},
        NumberCase{"$FFFFFFFF", -1}, NumberCase{"$80000000", -2147483647 - 1},
        NumberCase{"-$80000000", -2147483647 - 1}, NumberCase{"-$FFFFFFFF", 1}, NumberCase{"$100000000", std::nullopt},
        NumberCase{"$0000000FF", 255}, NumberCase{"$abCD", 0xABCD}, NumberCase{"$", std::nullopt},
        NumberCase{"$g", std::nullopt}, NumberCase{"", std::nullopt}, NumberCase{"   ", std::nullopt},
        NumberCase{"-", std::nullopt}, NumberCase{"+", std::nullopt}, NumberCase{"--1", std::nullopt},
        NumberCase{"- 1", std::nullopt}, NumberCase{"1e3", std::nullopt}, NumberCase{"0", 0}, NumberCase{"-0", 0}));

// The strict grammar is the rule without its two allowances.
class IntegerGrammar : public ::testing::TestWithParam<NumberCase> {};

TEST_P(IntegerGrammar, AllowsNothingAroundTheNumber)
{
    EXPECT_EQ(ParseInteger(GetParam().text), GetParam().expected);
}

// "$FF" still passes, so the dollar form belongs to the grammar itself; only the blanks and the 0x
// are extra.
INSTANTIATE_TEST_SUITE_P(Table, IntegerGrammar,
                         ::testing::Values(NumberCase{"255", 255}, NumberCase{"-1", -1}, NumberCase{"$FF", 255},
                                           NumberCase{" 1", std::nullopt}, NumberCase{"1 ", std::nullopt},
                                           NumberCase{"0x10", std::nullopt}, NumberCase{"", std::nullopt}));

TEST(NumberText, WritesPlainDecimal)
{
    // The first pair fixes the element type for the bare braces after it. The lowest value is
    // written as a subtraction because 2147483648 does not fit an int.
    for (auto [value, text] :
         {std::pair{0, "0"}, {-1, "-1"}, {25, "25"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}}) {
        EXPECT_EQ(FormatNumber(value), text);
        // Includes both 32-bit limits, where a slip in the sign or the range would show.
        EXPECT_EQ(ParseProfileNumber(FormatNumber(value)), value);
    }
}

} // namespace
} // namespace velmora
