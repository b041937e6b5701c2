// The resources the library carries, registered under its module instance when it
// starts so that LoadIcon(module, "MAINICON") finds the icon, and freed at its end.
#pragma once

#include "platform/kernel/WinTypes.h"

namespace velmora {

inline constexpr const char* MainIconResource = "MAINICON";

void RegisterLibraryResources(win::HINSTANCE module);

// Frees what RegisterLibraryResources made and is still there; LoadIcon(module,
// "MAINICON") then finds nothing.
void ReleaseLibraryResources(win::HINSTANCE module) noexcept;

} // namespace velmora
