// The balloon's dismissal hook.
#include "Balloon/BalloonHook.h"

#include "platform/kernel/Task.h"
#include "toolkit/core/Application.h"

#include <algorithm>
#include <array>

namespace velmora {

win::HHOOK HookHandle{};
bool FirstMoveSeen = false;

namespace {

// Presses on a client area or on a frame, with any of the three buttons.
constexpr std::array<win::UINT, 6> ButtonDownMessages{win::WM_NCLBUTTONDOWN, win::WM_NCRBUTTONDOWN,
                                                      win::WM_NCMBUTTONDOWN, win::WM_LBUTTONDOWN,
                                                      win::WM_RBUTTONDOWN,   win::WM_MBUTTONDOWN};

bool DismissesTheBalloon(win::UINT message)
{
    if (std::find(ButtonDownMessages.begin(), ButtonDownMessages.end(), message) != ButtonDownMessages.end())
        return true;
    if (message != win::WM_MOUSEMOVE)
        return false;
    // The move that the pointer's arrival itself may cause is let through once.
    if (FirstMoveSeen)
        return true;
    FirstMoveSeen = true;
    return false;
}

} // namespace

win::LRESULT BalloonHookProc(int code, win::WPARAM wParam, win::LPARAM lParam)
{
    if (code >= 0) {
        const auto* message = reinterpret_cast<const win::MSG*>(lParam);
        if (message && DismissesTheBalloon(message->message) && Application)
            Application->CancelHint();
    }
    // The hide inside CancelHint has removed the hook and HookHandle is 0 by now; the
    // window system then passes the message on from the hook that is running.
    win::CallNextHookEx(HookHandle, code, wParam, lParam);
    return 0;
}

void ArmBalloonHook()
{
    RemoveBalloonHook();
    FirstMoveSeen = false;
    const win::HINSTANCE module = Application ? Application->Module() : win::HINSTANCE{};
    HookHandle = win::SetWindowsHookEx(win::WH_GETMESSAGE, &BalloonHookProc, module, win::GetCurrentTask());
}

void RemoveBalloonHook()
{
    if (HookHandle == win::HHOOK{})
        return;
    win::UnhookWindowsHookEx(HookHandle);
    HookHandle = win::HHOOK{};
}

} // namespace velmora
