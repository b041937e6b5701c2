// A test applet library whose one applet runs a modal window inside CPL_DBLCLK, as a real
// applet runs its dialog: the Control Panel is disabled meanwhile, Esc closes the window,
// R asks for a restart of Windows from inside the modal loop, B beeps. Every step goes
// to the call log. Its icon, made when the library loads, is magenta with a transparent
// 4 x 4 corner at the top left.
#include "applet/Cpl.h"
#include "platform/user/WinUser.h"
#include "tests/host/applets/AppletLog.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using velmora::testing::LogAppletCall;

constexpr const char* DialogClass = "TestAppletDialog";
constexpr int IconSide = 32;

win::HICON icon{};

__attribute__((constructor)) void MakeIcon()
{
    std::uint8_t mask[IconSide * IconSide / 8] = {};
    std::uint32_t colours[IconSide * IconSide];
    for (int y = 0; y < IconSide; ++y)
        for (int x = 0; x < IconSide; ++x)
            colours[y * IconSide + x] = x < 4 && y < 4 ? 0 : 0x00FF00FF;
    for (int y = 0; y < 4; ++y)
        mask[y * IconSide / 8] = 0xF0; // the first four pixels of the row show through
    icon = win::CreateIcon(win::HINSTANCE{}, IconSide, IconSide, 1, 32, mask, colours);
}

win::LRESULT DialogProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (message == win::WM_KEYDOWN && wParam == win::VK_ESCAPE) {
        win::DestroyWindow(window);
        return 0;
    }
    if (message == win::WM_KEYDOWN && wParam == 'R') {
        LogAppletCall("RESTART");
        win::ExitWindows(win::EW_RESTARTWINDOWS, 0);
        LogAppletCall("RESTART refused");
        return 0;
    }
    if (message == win::WM_KEYDOWN && wParam == 'B') {
        win::MessageBeep(win::MB_ICONEXCLAMATION);
        return 0;
    }
    return win::DefWindowProc(window, message, wParam, lParam);
}

void RunDialog(win::HWND controlPanel)
{
    win::WNDCLASS windowClass;
    windowClass.lpfnWndProc = DialogProc;
    windowClass.hbrBackground = static_cast<win::HBRUSH>(win::COLOR_BTNFACE + 1);
    windowClass.lpszClassName = DialogClass;
    win::RegisterClass(&windowClass);
    win::HWND dialog =
        win::CreateWindow(DialogClass, "Dialog Tester", win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU, 220, 200,
                          200, 100, win::HWND{}, win::HMENU{}, win::HINSTANCE{}, nullptr);
    win::EnableWindow(controlPanel, win::FALSE);
    win::ShowWindow(dialog, win::SW_SHOWNORMAL);
    LogAppletCall("DIALOG open");
    win::MSG message;
    while (win::IsWindow(dialog)) {
        if (!win::GetMessage(&message, win::HWND{}, 0, 0)) {
            LogAppletCall("DIALOG quit");
            win::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        win::TranslateMessage(&message);
        win::DispatchMessage(&message);
    }
    win::EnableWindow(controlPanel, win::TRUE);
    if (win::IsWindow(dialog))
        win::DestroyWindow(dialog);
    LogAppletCall("DIALOG closed");
}

} // namespace

extern "C" win::LONG CPLAPPLET(win::HWND hwndCPL, win::UINT uMsg, win::LPARAM, win::LPARAM lParam2)
{
    switch (uMsg) {
    case win::CPL_INIT:
        LogAppletCall("INIT");
        return 1;
    case win::CPL_GETCOUNT:
        return 1;
    case win::CPL_NEWINQUIRE: {
        auto* info = reinterpret_cast<win::NEWCPLINFO*>(lParam2);
        info->dwSize = sizeof(win::NEWCPLINFO);
        info->hIcon = icon;
        std::strcpy(info->szName, "Dialog Tester");
        std::strcpy(info->szInfo, "Opens a modal window");
        return 0;
    }
    case win::CPL_DBLCLK:
        LogAppletCall("DBLCLK");
        RunDialog(hwndCPL);
        LogAppletCall("DBLCLK done");
        return 0;
    default:
        return 0;
    }
}

extern "C" std::int16_t WEP(std::int16_t exitType)
{
    win::DestroyIcon(icon);
    LogAppletCall("WEP " + std::to_string(exitType));
    return 1;
}
