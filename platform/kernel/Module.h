// Modules: each loaded library or program has a name (TARNWICK, CONTROL) and an instance
// handle that identifies it to the window system (window classes, hooks). The host
// registers a module when it loads a library and unregisters it when it unloads it.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <string>
#include <string_view>

namespace win {

// The instance handle of a registered module, found by its name without regard to case
// and without any ".DLL"/".EXE"/".CPL" ending; the null handle if there is none.
HINSTANCE GetModuleHandle(const char* moduleName);

} // namespace win

namespace velmora {

// Registers a module under a name (kept as given; looked up without regard to case) and
// the host file it was loaded from. Registering a name again returns the handle it has.
win::HINSTANCE RegisterModule(std::string_view name, std::string_view hostPath = {});

// Forgets a module; false for a handle that is no module.
bool UnregisterModule(win::HINSTANCE instance);

// The name and host path of a module ("" for an unknown handle).
std::string ModuleName(win::HINSTANCE instance);
std::string ModuleHostPath(win::HINSTANCE instance);

} // namespace velmora
