// The session's Windows directory, a DOS path (C:\WINDOWS unless the host says otherwise),
// and GetWindowsDirectory, through which programs learn it.
#pragma once

#include "platform/kernel/DosPath.h"
#include "platform/kernel/WinTypes.h"

#include <string_view>

namespace win {

// Copies the directory and its terminating NUL into buffer and returns its length without
// the NUL. When size cannot hold both, copies nothing and returns the size needed,
// NUL included.
UINT GetWindowsDirectory(char* buffer, UINT size);

} // namespace win

namespace velmora {

// The longest Windows directory a program can be told of; a Windows 3.1 program asks with
// a buffer of 144 bytes.
inline constexpr std::size_t MaximumWindowsDirectory = 143;

// Sets the directory from a full DOS path ("c:/windows/" is kept as "C:\windows").
// Throws std::invalid_argument for text that is no full DOS path or is longer than
// MaximumWindowsDirectory once written with backslashes.
void SetWindowsDirectory(std::string_view dosPath);

const DosPath& WindowsDirectory();

} // namespace velmora
