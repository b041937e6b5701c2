// The number rule against a plain re-statement of itself, and numbers written as text
// reading back as themselves.
#include "settings/NumberText.h"
#include "tests/fuzz/FuzzInput.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

namespace velmora {
namespace {

// A sign, then decimal digits within 32 bits, or "$" and hex digits of which at most
// eight count after leading zeros, negated with wrap-around.
std::optional<std::int32_t> PlainInteger(std::string text)
{
    bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.erase(0, 1);
    bool hex = !text.empty() && text[0] == '$';
    if (hex)
        text.erase(0, 1);
    if (text.empty())
        return std::nullopt;
    for (char c : text)
        if (hex ? !std::isxdigit(static_cast<unsigned char>(c)) : !std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    std::size_t first = text.find_first_not_of('0');
    std::string significant = first == std::string::npos ? "0" : text.substr(first);
    if (hex) {
        if (significant.size() > 8)
            return std::nullopt;
        std::uint32_t bits = static_cast<std::uint32_t>(std::stoul(significant, nullptr, 16));
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    if (significant.size() > 10)
        return std::nullopt;
    std::int64_t magnitude = std::stoll(significant);
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace
} // namespace velmora

void velmora::fuzz::CheckOne(const Input& input)
{
    std::string text(input.Text());
    if (ParseInteger(text) != PlainInteger(text))
        Fail();
    if (std::optional<std::int32_t> number = ParseInteger(text);
        number && ParseInteger(FormatNumber(*number)) != number)
        Fail();
}
