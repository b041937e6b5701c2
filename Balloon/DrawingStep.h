// Turns a graphics call's failure answer into the exception the balloon's painting
// reports failures by.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <stdexcept>
#include <string>

namespace velmora {

inline void RequireDrawn(win::BOOL done, const char* step)
{
    if (!done)
        throw std::runtime_error(std::string("Drawing the balloon failed: ") + step);
}

} // namespace velmora
