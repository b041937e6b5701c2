// The window classes of the toolkit, one per control class, registered under the
// control's class name when its first window is made and unregistered at the toolkit's
// end (their window procedure lives in the library that goes).
#pragma once

#include "platform/user/WinUser.h"

#include <string_view>

namespace velmora {

// Registers the class on first use and answers its name, which stays valid.
const char* RegisterToolkitWindowClass(std::string_view name, win::UINT style, win::HBRUSH background,
                                       win::WNDPROC procedure);

void UnregisterToolkitWindowClasses();

} // namespace velmora
