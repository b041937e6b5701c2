// The start-up and shut-down of a library built on the toolkit. A library's constructor
// runs the toolkit's initialisation and then its own, each unit registering an exit
// procedure as it goes; the library's exit (WEP) runs them in the reverse order of their
// registration. Nothing relies on the order of C++ static initialisers.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <functional>

namespace velmora {

// Registers a procedure to run at the library's end.
void AddExitProc(std::function<void()> procedure);

// Runs the registered procedures, last registered first, and forgets them. An exit
// procedure that throws is skipped over (the rest still run) and nothing escapes.
void RunExitProcs();

// The toolkit's own units in their order: the screen object and the application object
// (which loads the icon "MAINICON" from the module's resources, switches hints on and
// creates no window), then the rest of the controls. Each registers its exit procedure.
// `module` is the instance of the library that starts the toolkit.
void InitializeToolkit(win::HINSTANCE module);

} // namespace velmora
