// One black window over the whole screen, a timer, and a message loop of its own until
// the timer fires.
#include "host/RestartScreen.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/WinUser.h"

#include <stdexcept>

namespace velmora {
namespace {

constexpr const char* ClassName = "VelmoraRestartScreen";
constexpr win::UINT BlackoutTimer = 1;

// Nothing the user does closes it: Alt+F4 would take its timer with it.
win::LRESULT BlackoutProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (message == win::WM_CLOSE)
        return 0;
    return win::DefWindowProc(window, message, wParam, lParam);
}

win::HWND CreateBlackout()
{
    win::WNDCLASS windowClass;
    if (!win::GetClassInfo(win::HINSTANCE{}, ClassName, &windowClass)) {
        windowClass.lpfnWndProc = BlackoutProc;
        windowClass.hbrBackground = static_cast<win::HBRUSH>(win::GetStockObject(win::BLACK_BRUSH));
        windowClass.lpszClassName = ClassName;
        if (win::RegisterClass(&windowClass) == 0)
            throw std::runtime_error("cannot register the restart screen's window class");
    }
    win::HWND window =
        win::CreateWindowEx(win::WS_EX_TOPMOST, ClassName, "", win::WS_POPUP | win::WS_VISIBLE, 0, 0,
                            win::GetSystemMetrics(win::SM_CXSCREEN), win::GetSystemMetrics(win::SM_CYSCREEN),
                            win::HWND{}, win::HMENU{}, win::HINSTANCE{}, nullptr);
    if (window == win::HWND{})
        throw std::runtime_error("cannot create the restart screen");
    return window;
}

} // namespace

bool ShowRestartBlackout()
{
    win::HWND window = CreateBlackout();
    if (win::SetTimer(window, BlackoutTimer, static_cast<win::UINT>(RestartBlackout), nullptr) == 0) {
        win::DestroyWindow(window); // without its timer it would never go
        return true;
    }
    win::MSG message;
    bool displayEnded = false;
    while (win::IsWindow(window)) {
        if (!win::GetMessage(&message, win::HWND{}, 0, 0)) {
            displayEnded = true;
            break;
        }
        if (message.message == win::WM_TIMER && message.hwnd == window && message.wParam == BlackoutTimer)
            break;
        win::TranslateMessage(&message);
        win::DispatchMessage(&message);
    }
    if (win::IsWindow(window)) {
        win::KillTimer(window, BlackoutTimer);
        win::DestroyWindow(window);
    }
    return !displayEnded;
}

} // namespace velmora
