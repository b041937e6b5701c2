// The system menu of a window with WS_SYSMENU: a popup below its system-menu box, run by
// a loop of its own that holds the capture until an item is chosen or the menu is
// cancelled. A window with a dialog frame has Move and Close; others also list Restore,
// Size, Minimize, Maximize and Switch To, greyed where they do not apply. A second press
// on the system-menu box while the menu is open, within the double-click time of the
// press that opened it, chooses Close, as double-clicking the box does.
#pragma once

#include "platform/user/internal/Window.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {

class WindowSystem;

class SystemMenu {
public:
    struct Item {
        std::string text;        // "&" marks the mnemonic; a tab starts the shortcut
        win::WPARAM command = 0; // 0 for a separator
        bool enabled = true;
    };

    SystemMenu(WindowSystem& system, Window* owner);

    // Runs the menu; the SC_ command chosen, or 0 when it was cancelled.
    win::WPARAM Track(bool byKeyboard);

    const std::vector<Item>& Items() const { return items_; }
    int Selected() const { return selected_; }
    // Window procedure of the menu popup class.
    static win::LRESULT Procedure(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

private:
    // What a message does to the open menu: nothing yet, or the end with a command (0
    // when cancelled).
    std::optional<win::WPARAM> OnMouse(const win::MSG& message, win::DWORD opened, bool byKeyboard);
    std::optional<win::WPARAM> OnKey(const win::MSG& message);
    int ItemAt(win::POINT screen) const;
    win::RECT ItemRect(int index) const; // client coordinates of the popup
    void Select(int index);
    void Step(int direction);
    int ItemOfMnemonic(char character) const;
    bool OnOwnerBox(win::POINT screen) const;
    void Paint(win::HDC dc) const;
    void CreatePopup();

    WindowSystem& system_;
    Window* owner_;
    std::vector<Item> items_;
    win::HWND popup_{};
    int selected_ = -1;
    int width_ = 0;
};

} // namespace velmora
