// What the library tells the Control Panel about its one applet when asked with
// CPL_NEWINQUIRE: the NEWCPLINFO record, written byte by byte at its offsets.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <cstdint>
#include <string_view>

namespace velmora {

inline constexpr std::string_view VelmoraAppletName = "Velmora";
inline constexpr std::string_view VelmoraAppletInfo = "Quillet Velmora";

// Writes dwSize 242, dwFlags, dwHelpContext and lData 0, the icon, the two texts with
// their terminating NUL and the empty help file name as its first byte 0, little-endian.
// Every other byte keeps what the caller put there.
void DescribeApplet(std::uint8_t* record, win::HICON icon);

} // namespace velmora
