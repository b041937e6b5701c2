// Reads the window system's windows, in z-order, into the descriptions a dump writes.
#pragma once

#include "platform/display/WindowDump.h"

#include <vector>

namespace velmora {

// Every top-level window and, below each, its children, topmost first; hidden windows
// too, with visible false.
std::vector<WindowDescription> ReadWindowTree();

} // namespace velmora
