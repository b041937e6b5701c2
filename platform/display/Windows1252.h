// The session's 8-bit character set, Windows-1252, turned into UTF-8 for the world outside.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become
// U+FFFD, so the result is always valid UTF-8.
std::string Windows1252ToUtf8(std::string_view text);

// The other way, for text that comes in from outside (a script's "type"). Nothing for
// text that is not valid UTF-8 or holds a character Windows-1252 cannot write.
std::optional<std::string> Utf8ToWindows1252(std::string_view text);

} // namespace velmora
