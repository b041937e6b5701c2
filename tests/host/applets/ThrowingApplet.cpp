// A test applet library whose CPL_INIT throws: the host must name the library in its
// refusal, and still let it run its exit procedure before unloading it.
#include "applet/Cpl.h"
#include "tests/host/applets/AppletLog.h"

#include <stdexcept>
#include <string>

extern "C" win::LONG CPLAPPLET(win::HWND, win::UINT uMsg, win::LPARAM, win::LPARAM)
{
    velmora::testing::LogAppletCall("MESSAGE " + std::to_string(uMsg));
    if (uMsg == win::CPL_INIT)
        throw std::runtime_error("thrown in CPL_INIT");
    return 0;
}

extern "C" std::int16_t WEP(std::int16_t exitType)
{
    velmora::testing::LogAppletCall("WEP " + std::to_string(exitType));
    return 1;
}
