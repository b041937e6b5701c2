// The FAT format's numbers: little-endian, 16 and 32 bits, at any byte position.
#pragma once

#include <cstdint>

namespace velmora {

constexpr std::uint32_t Little16(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8;
}

constexpr std::uint32_t Little32(const std::uint8_t* bytes)
{
    return Little16(bytes) | Little16(bytes + 2) << 16;
}

constexpr void PutLittle16(std::uint8_t* bytes, std::uint32_t value)
{
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void PutLittle32(std::uint8_t* bytes, std::uint32_t value)
{
    PutLittle16(bytes, value);
    PutLittle16(bytes + 2, value >> 16);
}

} // namespace velmora
