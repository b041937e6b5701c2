// What every harness shares: the fuzzer's entry point, the bytes of one run as text or as
// fields, and the way a check fails. A harness includes this header from its one source
// file and defines CheckOne:
//
//   void velmora::fuzz::CheckOne(const Input& input)
//   {
//       if (Parse(input.Text()) != ...)
//           Fail();
//   }
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora::fuzz {

// Splits bytes into the fields a harness needs: fields end at a NUL, the last one takes
// the rest; fields the bytes run out before are empty.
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

// The bytes of one run.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::string_view Text() const { return {reinterpret_cast<const char*>(data_), size_}; }
    std::vector<std::string_view> Fields(std::size_t count) const { return fuzz::Fields(data_, size_, count); }
    std::size_t Size() const { return size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

inline bool HasLineBreak(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

[[noreturn]] inline void Fail()
{
    __builtin_trap();
}

// The harness's checks on one input; a check that does not hold calls Fail.
void CheckOne(const Input& input);

} // namespace velmora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// The fuzzer calls this for every input; whatever the input, the harness goes on.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::fuzz::CheckOne(velmora::fuzz::Input(data, size));
    return 0;
}
