// The message hook that dismisses a showing balloon: armed when a balloon shows, it
// closes the balloon on the second mouse move or on any mouse-button press that the task
// takes from its queue, whichever loop takes it and whichever window it is for.
#pragma once

#include "platform/user/WinUser.h"

namespace velmora {

// The installed hook; 0 while none is. The unit records one handle, so there is at most
// one hook.
extern win::HHOOK HookHandle;
// Cleared when a balloon shows; set by the first WM_MOUSEMOVE the hook sees after that.
// Hiding the balloon leaves it as it is.
extern bool FirstMoveSeen;

// The WH_GETMESSAGE procedure. For code >= 0 it cancels the application's hint on
// WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN,
// WM_MBUTTONDOWN and on a WM_MOUSEMOVE after the first; the message itself is never
// changed. It always passes the message on and answers 0.
win::LRESULT BalloonHookProc(int code, win::WPARAM wParam, win::LPARAM lParam);

// Clears FirstMoveSeen and installs the hook for the current task, removing the one
// installed before, if any.
void ArmBalloonHook();

// Removes the hook if one is installed; HookHandle is 0 afterwards.
void RemoveBalloonHook();

} // namespace velmora
