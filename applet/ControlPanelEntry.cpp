// The library's two exported entries. CPLAPPLET answers the Control Panel's messages as
// the applet protocol's table has them; WEP runs the exit steps before unloading.
#include "applet/AppletDescription.h"
#include "applet/Cpl.h"
#include "applet/LibraryResources.h"
#include "applet/LibraryStartup.h"
#include "applet/VelmoraDialog.h"
#include "platform/user/WinUser.h"
#include "toolkit/core/Application.h"

#include <cstdint>

namespace {

// The icon the Control Panel shows for the applet: the one the application object loaded.
win::HICON AppletIcon()
{
    return velmora::Application ? velmora::Application->Icon() : win::HICON{};
}

} // namespace

// CPL_INQUIRE, CPL_SELECT, CPL_STOP, CPL_EXIT and every number outside the table change
// nothing and answer 0. A library whose start-up failed declines CPL_INIT, so that the
// host unloads it instead of opening it.
extern "C" win::LONG CPLAPPLET(win::HWND, win::UINT uMsg, win::LPARAM, win::LPARAM lParam2)
{
    switch (uMsg) {
    case win::CPL_INIT:
        return velmora::LibraryStarted() ? 1 : 0;
    case win::CPL_GETCOUNT:
        return 1;
    case win::CPL_NEWINQUIRE:
        if (lParam2 != 0)
            velmora::DescribeApplet(reinterpret_cast<std::uint8_t*>(lParam2), AppletIcon());
        return 0;
    case win::CPL_DBLCLK:
        velmora::RunVelmoraDialog();
        return 0;
    default:
        return 0;
    }
}

extern "C" std::int16_t WEP(std::int16_t)
{
    velmora::StopLibrary();
    return 1;
}
