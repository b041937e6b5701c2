#include "host/TestPicture.h"

#include <cstdio>

namespace velmora {

int RunTestPicture(int, char**)
{
    std::fputs("velmora: the session is not built yet\n", stderr);
    return 1;
}

} // namespace velmora
