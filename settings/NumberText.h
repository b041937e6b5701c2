// Numbers as profile texts: the integer grammar of the applet (decimal, or "$" and hex
// digits, with an optional sign), the looser rule by which a stored number is read, and
// the plain decimal form in which numbers are written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// An optional "+" or "-", then one or more decimal digits (the signed value within 32
// bits) or "$" and one or more hex digits (at most 32 significant bits, taken as two's
// complement, so $FFFFFFFF is -1); nothing before or after. nullopt for anything else.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// The rule by which a stored number is read: a leading "0x" or "0X" (at the very start)
// stands for "$", leading blanks (spaces only) are skipped, and the rest must be an
// integer as above. nullopt when the rule fails.
std::optional<std::int32_t> ParseProfileNumber(std::string_view text);

// Digits without leading zeros or plus sign, "-" before a negative value.
std::string FormatNumber(std::int32_t value);

} // namespace velmora
