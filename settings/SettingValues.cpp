// Row values as text: the loaders' reads and the controls' limits, without the controls.
#include "settings/SettingValues.h"

#include "platform/kernel/AnsiCase.h"
#include "settings/HelpColor.h"
#include "settings/NumberText.h"
#include "toolkit/controls/EditText.h"

#include <algorithm>
#include <array>

namespace velmora {
namespace {

constexpr std::int32_t NumberShownForNothing = 25;
constexpr std::string_view SystemFlagName = "IconTitleWrap";
// The longest text an edit box hands over.
constexpr std::size_t LongestText = TEditRules::DefaultMaxLength;

struct FlagWords {
    std::string_view on, off;
};
// The spellings a flag is given in; a flag is written back in its row's.
constexpr std::array<FlagWords, 4> AcceptedFlags = {{{"TRUE", "FALSE"}, {"YES", "NO"}, {"ON", "OFF"}, {"1", "0"}}};

bool IsHintSwitch(const CatalogueRow& row)
{
    return row.writtenBy == SettingWriter::HintSwitch;
}

bool FlagValue(const CatalogueRow& row, std::string_view value)
{
    for (const FlagWords& words : AcceptedFlags) {
        if (EqualsIgnoringAsciiCase(value, words.on))
            return true;
        if (EqualsIgnoringAsciiCase(value, words.off))
            return false;
    }
    std::string spelled =
        row.spelling ? std::string(FlagText(*row.spelling, true)) + " or " + std::string(FlagText(*row.spelling, false))
                     : "1 or 0";
    throw SettingValueError(std::string(SettingName(row)) + " is a switch: " + spelled +
                            " (also TRUE/FALSE, YES/NO, ON/OFF, 1/0 in any case), not '" + std::string(value) + "'");
}

std::int32_t NumberInRange(const CatalogueRow& row, std::string_view value, std::int32_t low, std::int32_t high)
{
    std::optional<std::int32_t> number = ParseInteger(value);
    if (!number || *number < low || *number > high) {
        std::string range = high == low + 1 ? FormatNumber(low) + " or " + FormatNumber(high)
                                            : FormatNumber(low) + " to " + FormatNumber(high);
        throw SettingValueError(std::string(SettingName(row)) + " must be " + range + ", not '" + std::string(value) +
                                "'");
    }
    return *number;
}

std::int32_t LastItem(const CatalogueRow& row)
{
    return static_cast<std::int32_t>(row.items.size()) - 1;
}

std::string ShownText(const CatalogueRow& row, std::string_view text)
{
    return ConvertCase(text, row.lowerCase ? TEditCharCase::ecLowerCase : TEditCharCase::ecNormal);
}

} // namespace

std::string_view SettingName(const CatalogueRow& row)
{
    return row.kind == SettingKind::SystemFlag ? SystemFlagName : row.key;
}

const CatalogueRow* FindSetting(std::string_view name)
{
    for (const CatalogueRow& row : SettingsCatalogue())
        if (EqualsIgnoringAsciiCase(SettingName(row), name))
            return &row;
    return nullptr;
}

std::int32_t ShownNumber(std::int32_t stored)
{
    return stored <= 0 ? NumberShownForNothing : stored;
}

std::int16_t ChoiceIndex(std::int32_t stored)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(stored & 0xFFFF));
}

std::string LoadedValue(const CatalogueRow& row)
{
    const ProfileFile& profile = *ProfileHandle(row.file);
    switch (row.kind) {
    case SettingKind::Text:
        return ShownText(row, profile.ReadText(row.section, row.key, TextDefault));
    case SettingKind::Flag:
        return std::string(FlagText(*row.spelling, FlagIsOn(profile.ReadText(row.section, row.key, FlagDefault))));
    case SettingKind::Number:
        return FormatNumber(
            std::clamp(ShownNumber(profile.ReadNumber(row.section, row.key, 0)), row.minimum, row.maximum));
    case SettingKind::Choice:
        return FormatNumber(
            std::clamp<std::int32_t>(ChoiceIndex(profile.ReadNumber(row.section, row.key, 0)), -1, LastItem(row)));
    case SettingKind::Colour:
        return FormatHelpColor(ReadHelpColor(profile, row.section, row.key));
    case SettingKind::SystemFlag:
        break;
    }
    throw std::logic_error("the system flag is no profile row");
}

std::string EditedValue(const CatalogueRow& row, std::string_view value)
{
    switch (row.kind) {
    case SettingKind::Text:
        if (value.size() > LongestText || value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
            throw SettingValueError(std::string(SettingName(row)) + " must be a text of at most " +
                                    std::to_string(LongestText) + " characters without line breaks");
        return ShownText(row, value);
    case SettingKind::Flag:
        return std::string(FlagText(*row.spelling, FlagValue(row, value)));
    case SettingKind::SystemFlag:
        return FlagValue(row, value) ? "1" : "0";
    case SettingKind::Number:
        return FormatNumber(NumberInRange(row, value, row.minimum, row.maximum));
    case SettingKind::Choice:
        return FormatNumber(NumberInRange(row, value, 0, LastItem(row)));
    case SettingKind::Colour:
        return FormatHelpColor(ParseHelpColor(value));
    }
    return std::string(value);
}

void SaveValue(const CatalogueRow& row, std::string_view value)
{
    const ProfileFile& profile = *ProfileHandle(row.file);
    switch (row.kind) {
    case SettingKind::Text:
        profile.WriteText(row.section, row.key, value);
        break;
    case SettingKind::Flag:
        if (IsHintSwitch(row))
            profile.WriteFlag(row.section, row.key, FlagIsOn(value));
        else
            profile.WriteText(row.section, row.key, value);
        break;
    case SettingKind::Number:
    case SettingKind::Choice:
        profile.WriteNumber(row.section, row.key, *ParseInteger(value));
        break;
    case SettingKind::Colour:
        WriteHelpColor(profile, row.section, row.key, ParseHelpColor(value));
        break;
    case SettingKind::SystemFlag:
        throw std::logic_error("the system flag is no profile row");
    }
}

} // namespace velmora
