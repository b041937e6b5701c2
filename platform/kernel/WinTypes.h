// The integer and handle types of the Windows 3.1 programming interface, shared by every
// layer of the platform stand-in. Widths follow Windows 3.1 (16-bit UINT, WPARAM and
// handles) except where a pointer must fit: LPARAM and LRESULT are pointer-sized, as a
// message such as WM_GETTEXT or a hook's MSG* carries an address in them.
#pragma once

#include <cstdint>

namespace win {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using BOOL = int;
using UINT = std::uint16_t;
using WPARAM = std::uint16_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

// Handles are distinct types so that a window cannot be passed where a bitmap is wanted;
// the zero value is the null handle. Win16 handles are 16 bits; a hook handle is 32.
enum class HANDLE : std::uint16_t {};
enum class HWND : std::uint16_t {};
enum class HTASK : std::uint16_t {};
enum class HINSTANCE : std::uint16_t {};
enum class HICON : std::uint16_t {};
enum class HHOOK : std::uint32_t {};

constexpr WORD LOWORD(DWORD value)
{
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(DWORD value)
{
    return static_cast<WORD>(value >> 16);
}
constexpr DWORD MAKELONG(WORD low, WORD high)
{
    return static_cast<DWORD>(low) | static_cast<DWORD>(high) << 16;
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high)
{
    return static_cast<LPARAM>(MAKELONG(low, high));
}

} // namespace win
