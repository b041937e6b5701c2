// The presentation layer as the window system sees it: where input comes from, whose
// clock the session runs on, and who sounds the beep. A headless display and an SDL2
// display implement it; the window system is handed one when it starts.
//
// How input enters. Messages are retrieved by GetMessage, PeekMessage and WaitMessage.
// When the retrieving task has nothing to deliver (no posted message, no queued input,
// no window to paint, no timer due), GetMessage and WaitMessage call WaitForInput. The
// display then hands input to the window system through WindowSystem::InjectMouseMove,
// InjectMouseButton, InjectKey and InjectCharacter (platform/user/WindowSystem.h), or
// lets time pass up to the deadline, or both, and returns. The window system routes
// injected input when a task retrieves it, as Windows does: mouse input to the window
// that has the capture or else to the enabled window under the pointer, keys to the
// focus window, WM_CHAR made by TranslateMessage. PeekMessage never waits; it calls
// PollInput so that input already waiting on the host can come in.
//
// The screen. When WaitForInput is called the screen is fully painted: a good moment
// to present it or take a screenshot. WindowSystem::Screen() is the screen bitmap and
// WindowSystem::TakeScreenChanges() the parts drawn since the last call. The window
// tree is read with the ordinary functions (GetWindow, GetClassName, GetWindowText,
// GetWindowRect, IsWindowVisible, IsWindowEnabled, GetFocus).
#pragma once

#include "platform/kernel/Clock.h"
#include "platform/kernel/WinTypes.h"

#include <optional>

namespace velmora {

enum class WaitResult {
    Continue, // input was delivered, or time has passed: look at the queues again
    Ended,    // there will never be input again: the window system posts WM_QUIT
};

class Display {
public:
    virtual ~Display() = default;

    // The clock the session runs on: a real clock for a window on the host, a virtual
    // one headless. The window system makes it the platform clock while it runs.
    virtual Clock& SessionClock() = 0;

    // Waits for input, or until the platform clock reaches the deadline (the time the
    // next timer is due; none when no timer is set). A headless display runs the next
    // script commands here: "wait MS" advances its virtual clock, but never past the
    // deadline in one step, so that each timer fires at its exact time.
    virtual WaitResult WaitForInput(std::optional<Milliseconds> deadline) = 0;

    // Brings in input that is already waiting, without blocking. Optional.
    virtual void PollInput() {}

    // MessageBeep: the type is the MB_ICON* value or 0xFFFF for the plain beep.
    virtual void Beep(win::UINT type) = 0;
};

} // namespace velmora
