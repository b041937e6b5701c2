// How a table case is named in test listings.
#pragma once

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace velmora::testing {

// A case's description as test runners list it: letters, digits and plain punctuation
// kept, blanks as "_", and every other byte (line ends, backslashes, quotes, "_" itself,
// bytes over 0x7F) as %XX, so that no two cases share a name and every runner can list it.
inline std::string CaseName(std::string_view text)
{
    constexpr std::string_view plain = ".:-+=,/()'!*<>|?@~^&";
    std::string name;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && (std::isalnum(byte) || plain.find(c) != std::string_view::npos)) {
            name += c;
        } else if (c == ' ') {
            name += '_';
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            name += escaped;
        }
    }
    return name;
}

} // namespace velmora::testing
