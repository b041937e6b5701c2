// Splitting a fuzzer's bytes into the fields a harness needs: fields end at a NUL, the
// last one takes the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora::fuzz {

inline std::vector<std::string_view> Fields(const std::uint8_t* data, std::size_t size, std::size_t count)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < count) {
        std::size_t end = rest.find('\0');
        if (end == std::string_view::npos)
            break;
        fields.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    fields.push_back(rest);
    fields.resize(count);
    return fields;
}

inline bool HasLineBreak(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

[[noreturn]] inline void Fail()
{
    __builtin_trap();
}

} // namespace velmora::fuzz
