// Creating and destroying windows, with Windows' messages in Windows' order.
//
// Creation: WM_GETMINMAXINFO (top-level windows with a caption or a sizing frame),
// WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY to the
// parent (child windows), then for WS_VISIBLE the ShowWindow(SW_SHOW) sequence.
// WM_NCCREATE answering 0 or WM_CREATE answering -1 fails the creation.
//
// Destruction: WM_PARENTNOTIFY to the parent, the windows it owns destroyed, the window
// hidden (WM_WINDOWPOSCHANGING/-CHANGED, no WM_SHOWWINDOW) and the activation and focus
// moved away, WM_DESTROY to the window and then to its descendants, parents first, then
// WM_NCDESTROY to its descendants and last to the window, children first. Its timers
// and its posted messages go with it.
#pragma once

#include "platform/user/internal/Caret.h"
#include "platform/user/internal/ClassRegistry.h"
#include "platform/user/internal/MessageQueue.h"
#include "platform/user/internal/Messenger.h"
#include "platform/user/internal/TimerList.h"
#include "platform/user/internal/WindowManager.h"
#include "platform/user/internal/WindowPlacement.h"
#include "platform/user/internal/WindowStack.h"

#include <optional>

namespace velmora {

class WindowLifecycle {
public:
    WindowLifecycle(WindowStack& stack, ClassRegistry& classes, Messenger& messages, WindowManager& manager,
                    WindowPlacement& placement, Caret& caret, TimerList& timers, TaskQueues& queues)
        : stack_(stack),
          classes_(classes),
          messages_(messages),
          manager_(manager),
          placement_(placement),
          caret_(caret),
          timers_(timers),
          queues_(queues)
    {}

    win::HWND Create(win::DWORD exStyle, const char* className, const char* windowName, win::DWORD style, int x, int y,
                     int width, int height, win::HWND parent, win::HMENU menu, win::HINSTANCE instance, void* param);
    bool Destroy(Window* window);

private:
    // Where a new window goes: its parent (the desktop for a top-level window), owner,
    // style as the window system completes it, and rectangle with defaults filled in.
    struct Placement {
        Window* parent = nullptr;
        win::HWND owner{};
        win::DWORD style = 0;
        win::RECT rect{};
    };

    std::optional<Placement> Place(win::DWORD style, int x, int y, int width, int height, win::HWND parent);
    // WM_GETMINMAXINFO to WM_MOVE; false when the window refused or is gone.
    bool SendCreation(Window* window, win::CREATESTRUCT& create);
    void NotifyParents(Window* window, win::UINT event);
    void SendDestroy(Window* window);
    void Free(Window* window);

    WindowStack& stack_;
    ClassRegistry& classes_;
    Messenger& messages_;
    WindowManager& manager_;
    WindowPlacement& placement_;
    Caret& caret_;
    TimerList& timers_;
    TaskQueues& queues_;
    int cascade_ = 0;
};

} // namespace velmora
