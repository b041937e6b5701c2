#include "host/ProfileCommand.h"

#include <cstdio>

namespace velmora {

int RunProfileCommand(int, char**)
{
    std::fputs("velmora profile: not available in this build yet\n", stderr);
    return 2;
}

} // namespace velmora
