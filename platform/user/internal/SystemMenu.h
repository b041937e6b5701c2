// The system menu of a window with WS_SYSMENU: a popup below its system-menu box, run by
// a loop of its own that holds the capture until an item is chosen or the menu is
// cancelled. A window with a dialog frame has Move and Close; others also list Restore,
// Size, Minimize, Maximize and Switch To, greyed where they do not apply. A second press
// on the system-menu box while the menu is open, within the double-click time of the
// press that opened it, chooses Close, as double-clicking the box does.
#pragma once

#include "platform/user/internal/ClassRegistry.h"
#include "platform/user/internal/Compositor.h"
#include "platform/user/internal/MessagePump.h"
#include "platform/user/internal/Messenger.h"
#include "platform/user/internal/SystemParameters.h"
#include "platform/user/internal/WindowLifecycle.h"
#include "platform/user/internal/WindowManager.h"
#include "platform/user/internal/WindowPlacement.h"
#include "platform/user/internal/WindowStack.h"

namespace velmora {

// What the system menu works with: it makes its popup through the lifecycle and places
// it, runs its loop on the pump, and draws in the menu font.
struct MenuTies {
    WindowStack& stack;
    WindowManager& manager;
    WindowPlacement& placement;
    WindowLifecycle& lifecycle;
    MessagePump& pump;
    Messenger& messages;
    Compositor& compositor;
    const SystemParameters& parameters;
    win::HFONT font;
};

class SystemMenu {
public:
    // Registers the popup's class, one of the window system's own.
    SystemMenu(ClassRegistry& classes, const MenuTies& ties);

    // Runs the owner's menu; the SC_ command chosen, or 0 when it was cancelled.
    win::WPARAM Track(Window* owner, bool byKeyboard);

private:
    class Open;
    // Window procedure of the popup class: paints the open menu the popup belongs to.
    static win::LRESULT PopupProcedure(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

    MenuTies ties_;
};

} // namespace velmora
