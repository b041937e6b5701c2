// The Windows system services: metrics, parameters, ending the session, the beep.
#include "platform/kernel/Task.h"
#include "platform/user/WindowSystem.h"

#include <array>

namespace win {
namespace {

using velmora::WindowSystem;

// Windows 3.1 on a VGA screen; the screen size is the session's.
int FixedMetric(int index)
{
    switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return 17;
    case SM_CYCAPTION:
        return 20;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 100;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return 27;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 64;
    default:
        return 0;
    }
}

} // namespace

int GetSystemMetrics(int index)
{
    WindowSystem* system = WindowSystem::Current();
    int width = system ? system->Stack().Width() : WindowSystem::DefaultScreenWidth;
    int height = system ? system->Stack().Height() : WindowSystem::DefaultScreenHeight;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return width;
    case SM_CYSCREEN:
        return height;
    case SM_CYFULLSCREEN:
        return height - FixedMetric(SM_CYCAPTION);
    default:
        return FixedMetric(index);
    }
}

BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT winIni)
{
    WindowSystem* system = WindowSystem::Current();
    if (!system)
        return FALSE;
    velmora::SystemParameters& parameters = system->Parameters();
    bool update = (winIni & SPIF_UPDATEINIFILE) != 0;
    bool written = true;
    const char* section = nullptr;
    switch (action) {
    case SPI_GETICONTITLEWRAP:
    case SPI_GETBEEP:
        // The answer is a Windows 3.1 BOOL: a 16-bit integer.
        if (!pvParam)
            return FALSE;
        *static_cast<std::int16_t*>(pvParam) =
            (action == SPI_GETBEEP ? parameters.Beep() : parameters.IconTitleWrap()) ? 1 : 0;
        return TRUE;
    case SPI_SETICONTITLEWRAP:
        written = parameters.SetIconTitleWrap(uiParam != 0, update);
        section = "desktop";
        break;
    case SPI_SETBEEP:
        written = parameters.SetBeep(uiParam != 0, update);
        section = "windows";
        break;
    default:
        return FALSE;
    }
    if (winIni & SPIF_SENDWININICHANGE)
        SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(section));
    return written ? TRUE : FALSE;
}

BOOL ExitWindows(DWORD returnCode, UINT)
{
    WindowSystem* system = WindowSystem::Current();
    if (!system)
        return FALSE;
    std::vector<HWND> asked;
    for (velmora::Window* window : system->Stack().TopLevelWindows())
        asked.push_back(window->handle);
    std::vector<HWND> agreed;
    for (HWND hwnd : asked) {
        if (!IsWindow(hwnd))
            continue;
        if (!SendMessage(hwnd, WM_QUERYENDSESSION, 0, 0)) {
            // One refusal keeps the session: those that agreed hear that it goes on.
            for (HWND other : agreed)
                SendMessage(other, WM_ENDSESSION, FALSE, 0);
            return FALSE;
        }
        agreed.push_back(hwnd);
    }
    for (HWND hwnd : agreed)
        SendMessage(hwnd, WM_ENDSESSION, TRUE, 0);
    WORD code = LOWORD(returnCode);
    auto kind = code == EW_RESTARTWINDOWS || code == EW_REBOOTSYSTEM ? velmora::SessionEnding::Kind::Restart
                                                                     : velmora::SessionEnding::Kind::Exit;
    system->RequestEnd(kind);
    throw velmora::SessionEnding(kind);
}

void MessageBeep(UINT type)
{
    WindowSystem* system = WindowSystem::Current();
    if (system && system->Parameters().Beep())
        system->Display().Beep(type);
}

} // namespace win
