// The integer grammar and the stored-number rule.
#include "settings/NumberText.h"

namespace velmora {
namespace {

std::optional<std::uint32_t> HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint32_t>(c - 'A' + 10);
    return std::nullopt;
}

// One or more hex digits with at most 32 significant bits.
std::optional<std::uint32_t> ParseHex(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        std::optional<std::uint32_t> digit = HexDigit(c);
        if (!digit)
            return std::nullopt;
        value = value << 4 | *digit;
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// One or more decimal digits; the magnitude, or nullopt once it passes limit.
std::optional<std::uint64_t> ParseDecimal(std::string_view digits, std::uint64_t limit)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (!text.empty() && text[0] == '$') {
        std::optional<std::uint32_t> bits = ParseHex(text.substr(1));
        if (!bits)
            return std::nullopt;
        // Negating the 32 bits wraps, as the two's-complement reading implies.
        return static_cast<std::int32_t>(negative ? 0u - *bits : *bits);
    }
    std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::optional<std::uint64_t> magnitude = ParseDecimal(text, limit);
    if (!magnitude)
        return std::nullopt;
    std::int64_t value = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<std::int32_t> ParseProfileNumber(std::string_view text)
{
    std::string number(text);
    if (number.size() >= 2 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X'))
        number.replace(0, 2, "$");
    std::size_t start = number.find_first_not_of(' ');
    return ParseInteger(start == std::string::npos ? std::string_view() : std::string_view(number).substr(start));
}

std::string FormatNumber(std::int32_t value)
{
    return std::to_string(value);
}

} // namespace velmora
