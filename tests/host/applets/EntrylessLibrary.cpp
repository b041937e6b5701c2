// A test library that has an exit procedure but no CPLAPPLET: not an applet library.
#include "applet/Cpl.h"
#include "tests/host/applets/AppletLog.h"

#include <string>

extern "C" std::int16_t WEP(std::int16_t exitType)
{
    velmora::testing::LogAppletCall("WEP " + std::to_string(exitType));
    return 1;
}
