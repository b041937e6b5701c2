// The window system of one session: the screen, the window tree, the queues, timers and
// hooks, focus and activation, painting. The host makes one when a session starts, with
// the display it runs on, and destroys it when the session ends; the Windows functions
// of WinUser.h act on the one that exists (and fail harmlessly when there is none).
// This header is the door for the host and the displays, and it opens onto the pieces in
// internal/; programs, the toolkit among them, use WinUser.h alone.
//
// What a display uses (see Display.h for how input and time flow):
//   InjectMouseMove, InjectMouseButton, InjectKey, InjectCharacter  input, in screen pixels
//   Screen(), ScreenBitmap(), TakeScreenChanges()                   the picture
//   EndRequested()                                                   whether ExitWindows ended it
//   CurrentCursorShape() (Cursors.h)                                 the pointer's shape to show
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/kernel/Clock.h"
#include "platform/user/Display.h"
#include "platform/user/SessionEnding.h"
#include "platform/user/internal/Caret.h"
#include "platform/user/internal/ClassRegistry.h"
#include "platform/user/internal/Compositor.h"
#include "platform/user/internal/HookChain.h"
#include "platform/user/internal/InputQueue.h"
#include "platform/user/internal/MessagePump.h"
#include "platform/user/internal/MessageQueue.h"
#include "platform/user/internal/Messenger.h"
#include "platform/user/internal/MoveLoop.h"
#include "platform/user/internal/SystemMenu.h"
#include "platform/user/internal/SystemParameters.h"
#include "platform/user/internal/TimerList.h"
#include "platform/user/internal/WindowLifecycle.h"
#include "platform/user/internal/WindowManager.h"
#include "platform/user/internal/WindowPlacement.h"
#include "platform/user/internal/WindowStack.h"

#include <optional>
#include <vector>

namespace velmora {

class WindowSystem {
public:
    static constexpr int DefaultScreenWidth = 640;
    static constexpr int DefaultScreenHeight = 480;

    // Only one window system exists at a time; a second one throws std::logic_error.
    // Reads the session's settings (WIN.INI) that the window system keeps.
    explicit WindowSystem(velmora::Display& display, int screenWidth = DefaultScreenWidth,
                          int screenHeight = DefaultScreenHeight);
    // Windows still open are freed without being told: their procedures may live in
    // libraries that are already unloaded. Hooks and timers go with them.
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // The window system in force, or null: every Windows function then answers as for
    // a bad handle. This is the one way to reach the running system.
    static WindowSystem* Current();
    // The record behind a handle in the running window system; null without one.
    static Window* FindCurrent(win::HWND hwnd);

    // Input, queued in arrival order and routed when a task retrieves it. Coordinates are
    // screen pixels (a pointer off the screen is kept to its edge). A key is a Windows
    // virtual-key code; a character is one the keyboard layout has no key for, given to
    // the focus window as WM_CHAR. Each returns false when the system queue is full.
    bool InjectMouseMove(int x, int y);
    bool InjectMouseButton(int x, int y, PointerButton button, bool down);
    bool InjectKey(win::UINT virtualKey, bool down);
    bool InjectCharacter(char character);

    const Bitmap& Screen() const { return compositor_.Screen(); }
    win::HBITMAP ScreenBitmap() const { return compositor_.ScreenHandle(); }
    // The parts of the screen drawn on since the last call, in screen coordinates.
    std::vector<win::RECT> TakeScreenChanges() { return compositor_.TakeChanges(); }

    // Set once ExitWindows has ended the session.
    std::optional<SessionEnding::Kind> EndRequested() const { return endRequested_; }
    void RequestEnd(SessionEnding::Kind kind) { endRequested_ = kind; }

    // The pieces, for the functions of WinUser.h. Each piece is given the siblings it uses
    // when it is made; none reaches the others through here.
    velmora::Display& Display() { return display_; }
    velmora::Clock& Clock() { return display_.SessionClock(); }
    WindowStack& Stack() { return stack_; }
    ClassRegistry& Classes() { return classes_; }
    InputQueue& Input() { return input_; }
    TimerList& Timers() { return timers_; }
    HookChain& Hooks() { return hooks_; }
    TaskQueues& Queues() { return queues_; }
    SystemParameters& Parameters() { return parameters_; }
    Messenger& Messages() { return messenger_; }
    WindowManager& Manager() { return manager_; }
    velmora::Compositor& Compositor() { return compositor_; }
    velmora::Caret& Caret() { return caret_; }
    WindowPlacement& Placement() { return placement_; }
    WindowLifecycle& Lifecycle() { return lifecycle_; }
    MessagePump& Pump() { return pump_; }
    velmora::MoveLoop& MoveLoop() { return moveLoop_; }
    velmora::SystemMenu& SystemMenu() { return systemMenu_; }
    // The font of captions and menus: MS Sans Serif, 8 points, bold.
    win::HFONT CaptionFont() const { return captionFont_; }
    // A solid brush of a system colour's current colour, owned by the window system.
    win::HBRUSH SystemColorBrush(int index);

private:
    win::POINT ClampToScreen(int x, int y) const;

    // Built in this order, each from those before it; the manager's and the compositor's
    // callbacks reach the placement and the caret, built after them, only once all are.
    velmora::Display& display_;
    std::optional<SessionEnding::Kind> endRequested_;
    PlatformClockScope clockScope_;
    WindowStack stack_;
    ClassRegistry classes_;
    WindowClass* desktopClass_;
    InputQueue input_;
    TimerList timers_;
    HookChain hooks_;
    TaskQueues queues_;
    SystemParameters parameters_;
    Messenger messenger_;
    WindowManager manager_;
    velmora::Compositor compositor_;
    velmora::Caret caret_;
    WindowPlacement placement_;
    WindowLifecycle lifecycle_;
    MessagePump pump_;
    velmora::MoveLoop moveLoop_;
    win::HFONT captionFont_;
    velmora::SystemMenu systemMenu_;
    struct ColorBrush {
        win::HBRUSH brush{};
        win::COLORREF color = 0;
    };
    std::vector<ColorBrush> colorBrushes_;
};

} // namespace velmora
