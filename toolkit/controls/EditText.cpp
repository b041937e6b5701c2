// The edit's text rules, free of any window, so that each is one function.
#include "toolkit/controls/EditText.h"

#include <algorithm>
#include <array>

namespace velmora {
namespace {

// Windows-1252 letters whose two cases are not 0x20 apart, as (upper, lower).
constexpr std::array<std::pair<unsigned char, unsigned char>, 4> IrregularLetters{{
    {0x8A, 0x9A},
    {0x8C, 0x9C},
    {0x8E, 0x9E},
    {0x9F, 0xFF},
}};

// Capitals from 0xC0 to 0xDE lie 0x20 below their small letters, as 0xC9 and 0xE9 do; 0xD7 in
// their midst is the multiplication sign and has no case.
char ToLower(char character)
{
    auto code = static_cast<unsigned char>(character);
    if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7))
        return static_cast<char>(code + 0x20);
    for (auto [upper, lower] : IrregularLetters)
        if (code == upper)
            return static_cast<char>(lower);
    return character;
}

char ToUpper(char character)
{
    auto code = static_cast<unsigned char>(character);
    // 0xF7 is the division sign. The range stops before 0xFF, whose capital comes from the table;
    // subtracting 0x20 would give 0xDF, another small letter.
    if ((code >= 'a' && code <= 'z') || (code >= 0xE0 && code <= 0xFE && code != 0xF7))
        return static_cast<char>(code - 0x20);
    for (auto [upper, lower] : IrregularLetters)
        if (code == lower)
            return static_cast<char>(upper);
    return character;
}

} // namespace

std::string ConvertCase(std::string_view text, TEditCharCase charCase)
{
    // One character becomes one character, so the length and positions in the text stay valid.
    std::string converted(text);
    if (charCase == TEditCharCase::ecLowerCase)
        std::transform(converted.begin(), converted.end(), converted.begin(), ToLower);
    else if (charCase == TEditCharCase::ecUpperCase)
        std::transform(converted.begin(), converted.end(), converted.begin(), ToUpper);
    return converted;
}

TTyping TypeOver(std::string_view text, std::size_t from, std::size_t to, std::string_view inserted,
                 const TEditRules& rules)
{
    TTyping typing;
    if (rules.readOnly) {
        typing.beep = typing.refused = true;
        return typing;
    }
    std::string converted = ConvertCase(inserted, rules.charCase);
    // Needs from <= to <= text.size(), which TEditSelection keeps; otherwise the unsigned
    // subtraction would wrap.
    const std::size_t kept = text.size() - (to - from);
    const auto limit = static_cast<std::size_t>(rules.maxLength);
    // With a limit of 5, "xyz" over the "b" of "abcd" keeps 3 characters and has room for 2, so
    // "xy" goes in: "axycd", with the caret at 3.
    if (rules.maxLength > 0 && kept + converted.size() > limit) {
        typing.beep = true;
        converted.resize(limit > kept ? limit - kept : 0);
        // A deletion inserts nothing and so is not refused here, even when the program's text
        // stays above the limit.
        if (converted.empty() && !inserted.empty()) {
            typing.refused = true;
            return typing;
        }
    }
    typing.text = std::string(text.substr(0, from)) + converted + std::string(text.substr(to));
    typing.caret = from + converted.size();
    return typing;
}

std::pair<std::size_t, std::size_t> WordAround(std::string_view text, std::size_t index)
{
    // In "ab cd", index 2 gives 0 to 2 and index 3 gives 3 to 5; between two blanks the result is
    // empty.
    std::size_t start = std::min(index, text.size());
    std::size_t end = start;
    while (start > 0 && text[start - 1] != ' ')
        --start;
    while (end < text.size() && text[end] != ' ')
        ++end;
    return {start, end};
}

std::pair<std::size_t, std::size_t> TEditSelection::Shown() const
{
    // A bare caret moving from 3 to 4 gives the same pair twice, which tells the edit not to
    // repaint.
    if (Empty())
        return {0, 0};
    return {Start(), End()};
}

void TEditSelection::Select(std::size_t anchor, std::size_t caret, std::size_t size)
{
    anchor_ = std::min(anchor, size);
    caret_ = std::min(caret, size);
}

void TEditSelection::MoveCaret(std::size_t position, bool extend, std::size_t size)
{
    Select(extend ? anchor_ : position, position, size);
}

bool TEditSelection::TakeCharacter(bool before, std::size_t size)
{
    if (!Empty())
        return true;
    if (before ? caret_ == 0 : caret_ >= size)
        return false;
    // Only the anchor moves. For Delete it lands after the caret, so Start is still the caret,
    // where the text closes up.
    anchor_ = before ? caret_ - 1 : caret_ + 1;
    return true;
}

} // namespace velmora
