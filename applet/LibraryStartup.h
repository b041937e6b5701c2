// The library's life from loading to WEP. A constructor that runs when the library is
// loaded finds the module the host registered for it (TARNWICK), registers the library's
// resources, initialises the forms toolkit and then the applet's own units; each step
// that must clean up registers an exit step, and WEP runs them in the reverse order.
#pragma once

#include "platform/kernel/WinTypes.h"

namespace velmora {

inline constexpr const char* LibraryModuleName = "TARNWICK";

// The module instance found at loading; null when the library was loaded without a host
// that registered TARNWICK.
win::HINSTANCE LibraryModule();

// Whether start-up ran to its end.
bool LibraryStarted();

// The applet's own start-up work, last in the order, after every toolkit unit.
void RunAppletUnits();

// Runs the exit steps, last registered first, and forgets them.
void StopLibrary() noexcept;

} // namespace velmora
