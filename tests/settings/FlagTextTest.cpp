// Which flag texts are on, and the four spellings a flag is written in.
#include "settings/FlagText.h"
#include "tests/platform/kernel/CaseName.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The reader is tried on accepted words and near misses, then the writer's text for each spelling
// and state is compared and read back, so that both sides agree.
TEST(FlagText, OnExactlyForTheFourWordsInAnyCase)
{
    for (const char* on : {"On", "TRUE", "Yes", "1", "true", "yes", "on", "ON", "yEs", "True"})
        EXPECT_TRUE(FlagIsOn(on)) << on;
    // The whole text must match: blanks are not trimmed, and "01" or "2" is not taken as a number.
    for (const char* off :
         {"2", "y", "enabled", " on", "on ", " 1", "FALSE", "no", "off", "0", "", "01", "t", "onn", "yes!", "TRUE\t"})
        EXPECT_FALSE(FlagIsOn(off)) << off;
}

struct SpellingCase {
    FlagSpelling spelling;
    const char* on;
    const char* off;
};

// Joins both texts, as in "TRUE NO", so that a row's printed name shows its spelling.
void PrintTo(const SpellingCase& c, std::ostream* out)
{
    *out << velmora::testing::CaseName(std::string(c.on) + " " + c.off);
}

class FlagSpellingCase : public ::testing::TestWithParam<SpellingCase> {};

TEST_P(FlagSpellingCase, IsWrittenExactlyAndReadsBack)
{
    const SpellingCase& c = GetParam();
    // Compared with its exact case, because the read-back below would accept "true" for "TRUE" as
    // well.
    EXPECT_EQ(FlagText(c.spelling, true), c.on);
    EXPECT_EQ(FlagText(c.spelling, false), c.off);
    EXPECT_TRUE(FlagIsOn(FlagText(c.spelling, true)));
    EXPECT_FALSE(FlagIsOn(FlagText(c.spelling, false)));
}

INSTANTIATE_TEST_SUITE_P(Table, FlagSpellingCase,
                         ::testing::Values(SpellingCase{FlagSpelling::TrueFalse, "TRUE", "FALSE"},
                                           SpellingCase{FlagSpelling::YesNo, "YES", "NO"},
                                           SpellingCase{FlagSpelling::OnOff, "On", "Off"},
                                           SpellingCase{FlagSpelling::OneZero, "1", "0"}));

} // namespace
} // namespace velmora
