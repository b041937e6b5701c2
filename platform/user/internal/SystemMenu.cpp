// The menu popup is a window of the window system's own menu class, topmost and saving
// the screen beneath it, so that closing it puts back what it covered. Mouse input comes
// to it through the capture; keys come to the focus window and the loop takes them.
#include "platform/user/internal/SystemMenu.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/internal/Frame.h"

#include <cctype>

namespace velmora {
namespace {

// Shows a window's system menu and runs it until there is a command or a cancel. SystemMenu::Track
// makes an Open, which lists its items by the owner's border, creates the popup and feeds pumped
// messages to OnMouse and OnKey until one of them gives an outcome. The popup's userData points
// back to that Open so that PopupProcedure can paint its current state, and is cleared before the
// popup is destroyed. Sizing, hit testing and painting share ItemRect, which keeps them in
// agreement.
constexpr int SeparatorHeight = 8;
constexpr int LeftMargin = 12;
constexpr int ShortcutGap = 16;
constexpr int RightMargin = 16;

// Without a separator, find gives npos and substr returns the whole text: "&Move" stays as it is,
// "&Close\tAlt+F4" becomes "&Close".
std::string Before(const std::string& text, char separator)
{
    return text.substr(0, text.find(separator));
}

// The npos test matters: npos + 1 wraps to 0, and an item without a shortcut would show its whole
// text as one.
std::string After(const std::string& text, char separator)
{
    std::size_t at = text.find(separator);
    return at == std::string::npos ? std::string() : text.substr(at + 1);
}

// DT_CALCRECT sizes the rectangle without drawing. The result depends on the font selected into
// dc, so callers select the menu font first.
int TextWidth(win::HDC dc, const std::string& text)
{
    win::RECT rect{0, 0, 0, 0};
    win::DrawText(dc, text, &rect, win::DT_SINGLELINE | win::DT_CALCRECT);
    return rect.right - rect.left;
}

void Fill(win::HDC dc, const win::RECT& rect, int colorIndex)
{
    win::HBRUSH brush = win::CreateSolidBrush(win::GetSysColor(colorIndex));
    win::FillRect(dc, &rect, brush);
    win::DeleteObject(brush);
}

// The class name Windows documents for menus; registration and CreatePopup must use the same one.
constexpr const char* PopupClassName = "#32768";

} // namespace

// One open menu: its items, its popup and the item selected.
class SystemMenu::Open {
public:
    struct Item {
        std::string text;        // "&" marks the mnemonic; a tab starts the shortcut
        win::WPARAM command = 0; // 0 for a separator
        bool enabled = true;
    };

    Open(const MenuTies& ties, Window* owner);
    win::WPARAM Track(bool byKeyboard);
    void Paint(win::HDC dc) const;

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
    void CreatePopup();

    // A reference into the SystemMenu, which must therefore outlive the Open.
    const MenuTies& ties_;
    Window* owner_;
    std::vector<Item> items_;
    win::HWND popup_{};
    // Index into items_, or -1 for no selection. ItemAt and Step skip separators, so it never
    // rests on one.
    int selected_ = -1;
    int width_ = 0;
};

// CreatePopup refers to the class by name, so it is registered here, ahead of any Track.
SystemMenu::SystemMenu(ClassRegistry& classes, const MenuTies& ties) : ties_(ties)
{
    win::WNDCLASS popupClass{};
    popupClass.style = win::CS_SAVEBITS;
    popupClass.lpfnWndProc = PopupProcedure;
    popupClass.lpszClassName = PopupClassName;
    if (WindowClass* registered = classes.Register(popupClass))
        registered->neverActive = true;
}

// The temporary Open lives until its Track returns, by which time the popup that points to it has
// been closed.
win::WPARAM SystemMenu::Track(Window* owner, bool byKeyboard)
{
    return Open(ties_, owner).Track(byKeyboard);
}

// Fills in the items alone; the popup waits for Track because its size depends on them.
SystemMenu::Open::Open(const MenuTies& ties, Window* owner) : ties_(ties), owner_(owner)
{
    bool dialog = Frame::LayoutOf(*owner).border == Border::Dialog;
    if (dialog) {
        items_ = {{"&Move", win::SC_MOVE, true}, {"&Close\tAlt+F4", win::SC_CLOSE, true}};
        return;
    }
    items_ = {{"&Restore", win::SC_RESTORE, false},
              {"&Move", win::SC_MOVE, true},
              {"&Size", win::SC_SIZE, false},
              {"Mi&nimize", win::SC_MINIMIZE, false},
              {"Ma&ximize", win::SC_MAXIMIZE, false},
              {"", 0, false},
              {"&Close\tAlt+F4", win::SC_CLOSE, true},
              {"", 0, false},
              {"S&witch To...\tCtrl+Esc", win::SC_TASKLIST, false}};
}

// Adds up the heights of the items above, starting at 1 to clear the frame. With 20-pixel menu
// lines, item 6 of the long menu (Close) starts at 1 + 5 * 20 + 8 = 109. The right edge needs
// width_, so CreatePopup sets that first.
win::RECT SystemMenu::Open::ItemRect(int index) const
{
    int top = 1;
    for (int i = 0; i < index; ++i)
        top += items_[static_cast<std::size_t>(i)].command ? win::GetSystemMetrics(win::SM_CYMENU) : SeparatorHeight;
    int height =
        items_[static_cast<std::size_t>(index)].command ? win::GetSystemMetrics(win::SM_CYMENU) : SeparatorHeight;
    return {1, top, width_ - 1, top + height};
}

void SystemMenu::Open::CreatePopup()
{
    win::HDC measure = win::CreateCompatibleDC(win::HDC{});
    win::SelectObject(measure, ties_.font);
    int textWidth = 0;
    int shortcutWidth = 0;
    for (const Item& item : items_) {
        textWidth = std::max(textWidth, TextWidth(measure, Before(item.text, '\t')));
        shortcutWidth = std::max(shortcutWidth, TextWidth(measure, After(item.text, '\t')));
    }
    win::DeleteDC(measure);
    // The 2 is one frame pixel on each side. Texts up to 60 wide and shortcuts up to 50 give 2 +
    // 12 + 60 + 16 + 50 + 16 = 156; with no shortcuts at all, the gap drops out too and the width
    // is 90.
    width_ = 2 + LeftMargin + textWidth + (shortcutWidth ? ShortcutGap + shortcutWidth : 0) + RightMargin;
    int height = ItemRect(static_cast<int>(items_.size()) - 1).bottom + 1;

    WindowStack& stack = ties_.stack;
    win::RECT box = Frame::SystemMenuBox(Frame::LayoutOf(*owner_), owner_->rect);
    win::RECT ownerScreen = stack.ScreenRect(owner_);
    // The inner max keeps the upper bound from going below 0, which std::clamp requires; a popup
    // wider than the screen starts at the left edge.
    int left = std::clamp(ownerScreen.left + box.left, 0, std::max(0, stack.Width() - width_));
    int top = ownerScreen.top + box.bottom + 1;
    // With no room below, the popup goes above the box, but never starts higher than the top of
    // the screen.
    if (top + height > stack.Height())
        top = std::max(0, ownerScreen.top + box.top - height);
    popup_ = ties_.lifecycle.Create(win::WS_EX_TOPMOST, PopupClassName, "", win::WS_POPUP, left, top, width_, height,
                                    owner_->handle, win::HMENU{}, win::HINSTANCE{}, nullptr);
    Window* popup = stack.Find(popup_);
    if (!popup)
        return;
    // Set while the popup is still hidden, so that its first paint already finds the menu. Showing
    // it without activation leaves the owner active.
    popup->userData = reinterpret_cast<win::LONG_PTR>(this);
    ties_.placement.SetPosition(popup, win::HWND_TOPMOST, 0, 0, 0, 0,
                                win::SWP_SHOWWINDOW | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

win::WPARAM SystemMenu::Open::Track(bool byKeyboard)
{
    WindowManager& manager = ties_.manager;
    WindowUse use(ties_.stack, owner_);
    CreatePopup();
    Window* popup = ties_.stack.Find(popup_);
    if (!popup)
        return 0;
    manager.SetCapture(popup);
    // Closes the popup on every way out of the loop, a quit included. It looks the handle up again
    // because the popup may already be gone, and clears userData before Destroy so that messages
    // sent during destruction find no menu.
    struct Close {
        const MenuTies& ties;
        win::HWND popup;
        ~Close()
        {
            if (Window* window = ties.stack.Find(popup)) {
                if (ties.manager.Capture() == window)
                    ties.manager.ReleaseCapture();
                window->userData = 0;
                ties.lifecycle.Destroy(window);
            }
        }
    } close{ties_, popup_};
    // Opened by key, the menu starts with its first item selected; opened by mouse, it starts with
    // none.
    if (byKeyboard)
        Step(1);
    const win::DWORD opened = win::GetTickCount();
    win::MSG message;
    while (true) {
        if (!ties_.pump.Get(message, win::HWND{}, 0, 0)) {
            win::PostQuitMessage(static_cast<int>(message.wParam)); // for the loop outside
            return 0;
        }
        // A dispatched message can destroy the owner or take the capture away; either one cancels
        // the menu.
        if (owner_->freed || manager.Capture() != popup)
            return 0;
        std::optional<win::WPARAM> outcome;
        if (message.message >= win::WM_MOUSEFIRST && message.message <= win::WM_MOUSELAST)
            outcome = OnMouse(message, opened, byKeyboard);
        else if (message.message >= win::WM_KEYFIRST && message.message <= win::WM_KEYLAST)
            outcome = OnKey(message);
        else
            ties_.messages.Dispatch(message);
        if (outcome)
            return *outcome;
    }
}

std::optional<win::WPARAM> SystemMenu::Open::OnMouse(const win::MSG& message, win::DWORD opened, bool byKeyboard)
{
    int index = ItemAt(message.pt);
    const Item* item = index >= 0 ? &items_[static_cast<std::size_t>(index)] : nullptr;
    switch (message.message) {
    case win::WM_MOUSEMOVE:
        // In a menu opened by mouse, moving off the items clears the selection. One opened by
        // keyboard keeps it, so a pointer elsewhere on the screen doesn't undo the choice made by
        // key.
        if (item || !byKeyboard)
            Select(index);
        return std::nullopt;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONDBLCLK:
        // A press merely selects; the command follows when the button comes up over an enabled
        // item.
        if (item) {
            Select(index);
            return std::nullopt;
        }
        // Unsigned subtraction stays right when the tick count wraps. With a double-click time of
        // 500 and the menu opened at 1000, a press on the box at 1400 chooses Close and one at
        // 1600 cancels.
        if (OnOwnerBox(message.pt) && message.time - opened <= ties_.parameters.DoubleClickTime())
            return win::SC_CLOSE;
        return 0; // a press outside the menu cancels it
    case win::WM_LBUTTONUP:
    case win::WM_RBUTTONUP:
        // A release anywhere else leaves the menu open, so letting go of the button that opened it
        // over the box doesn't close it.
        if (item && item->enabled && item->command)
            return item->command;
        return std::nullopt;
    default:
        return std::nullopt; // the menu owns the mouse while it is open
    }
}

std::optional<win::WPARAM> SystemMenu::Open::OnKey(const win::MSG& message)
{
    // Keys pressed with Alt down arrive as WM_SYSKEYDOWN. Key releases are swallowed, so letting
    // go of Alt after opening the menu doesn't cancel it.
    if (message.message != win::WM_KEYDOWN && message.message != win::WM_SYSKEYDOWN)
        return std::nullopt; // and the keyboard
    switch (message.wParam) {
    case win::VK_UP:
        Step(-1);
        return std::nullopt;
    case win::VK_DOWN:
        Step(1);
        return std::nullopt;
    case win::VK_RETURN:
        // Enter on a greyed item, or with nothing selected, leaves the menu open.
        if (selected_ >= 0 && items_[static_cast<std::size_t>(selected_)].enabled)
            return items_[static_cast<std::size_t>(selected_)].command;
        return std::nullopt;
    case win::VK_ESCAPE:
    case win::VK_MENU:
    case win::VK_F10:
        return 0;
    default:
        if (std::isalnum(static_cast<unsigned char>(message.wParam))) {
            int item = ItemOfMnemonic(static_cast<char>(message.wParam));
            if (item >= 0 && items_[static_cast<std::size_t>(item)].enabled)
                return items_[static_cast<std::size_t>(item)].command;
        }
        return std::nullopt;
    }
}

// Turns the screen point into popup client coordinates and tests each item: with the client origin
// at (100, 80), (110, 90) becomes (10, 10). Gives -1 for a separator, a point outside and a popup
// that is gone.
int SystemMenu::Open::ItemAt(win::POINT screen) const
{
    Window* popup = ties_.stack.Find(popup_);
    if (!popup)
        return -1;
    win::POINT origin = ties_.stack.ClientOrigin(popup);
    win::POINT point{screen.x - origin.x, screen.y - origin.y};
    for (int index = 0; index < static_cast<int>(items_.size()); ++index) {
        win::RECT rect = ItemRect(index);
        if (items_[static_cast<std::size_t>(index)].command && win::PtInRect(&rect, point))
            return index;
    }
    return -1;
}

void SystemMenu::Open::Select(int index)
{
    // Spares a repaint for each mouse move within the same item.
    if (index == selected_)
        return;
    selected_ = index;
    if (Window* popup = ties_.stack.Find(popup_))
        ties_.compositor.InvalidateClient(popup, false);
}

// Walks past separators and wraps at both ends. Adding count keeps the remainder from going
// negative: up from 0 among 9 items gives (0 - 1 + 9) % 9 = 8. With no selection it enters at the
// first or last item, and after count tries it gives up.
void SystemMenu::Open::Step(int direction)
{
    int count = static_cast<int>(items_.size());
    int index = selected_;
    for (int tried = 0; tried < count; ++tried) {
        index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
        if (items_[static_cast<std::size_t>(index)].command) {
            Select(index);
            return;
        }
    }
}

// Compares in lower case, so 'N' finds "Mi&nimize" at index 3. Greyed items match as well; OnKey
// checks enabled itself. The first match wins, and -1 means none.
int SystemMenu::Open::ItemOfMnemonic(char character) const
{
    char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    for (int index = 0; index < static_cast<int>(items_.size()); ++index) {
        const std::string& text = items_[static_cast<std::size_t>(index)].text;
        std::size_t amp = text.find('&');
        if (amp != std::string::npos && amp + 1 < text.size() &&
            std::tolower(static_cast<unsigned char>(text[amp + 1])) == wanted)
            return index;
    }
    return -1;
}

// The box is relative to the window, so it is shifted by the owner's screen position before the
// test.
bool SystemMenu::Open::OnOwnerBox(win::POINT screen) const
{
    win::RECT box = Frame::SystemMenuBox(Frame::LayoutOf(*owner_), owner_->rect);
    win::RECT ownerScreen = ties_.stack.ScreenRect(owner_);
    win::OffsetRect(&box, ownerScreen.left, ownerScreen.top);
    return win::PtInRect(&box, screen);
}

void SystemMenu::Open::Paint(win::HDC dc) const
{
    Window* popup = ties_.stack.Find(popup_);
    if (!popup)
        return;
    win::RECT bounds{0, 0, popup->rect.right - popup->rect.left, popup->rect.bottom - popup->rect.top};
    Fill(dc, bounds, win::COLOR_MENU);
    win::HBRUSH frame = win::CreateSolidBrush(win::GetSysColor(win::COLOR_WINDOWFRAME));
    win::FrameRect(dc, &bounds, frame);
    win::DeleteObject(frame);
    win::SelectObject(dc, ties_.font);
    win::SetBkMode(dc, win::TRANSPARENT);
    // The shortcut column starts after the widest text, by the same sum that set the popup's
    // width: 12 + 60 + 16 = 88 for a text 60 wide.
    int shortcutLeft = LeftMargin;
    for (const Item& item : items_)
        shortcutLeft = std::max(shortcutLeft, LeftMargin + TextWidth(dc, Before(item.text, '\t')) + ShortcutGap);
    for (int index = 0; index < static_cast<int>(items_.size()); ++index) {
        const Item& item = items_[static_cast<std::size_t>(index)];
        win::RECT rect = ItemRect(index);
        if (!item.command) {
            // A line one pixel high across the middle: a separator from 91 to 99 gets it at 95.
            int middle = (rect.top + rect.bottom) / 2;
            Fill(dc, {rect.left, middle, rect.right, middle + 1}, win::COLOR_MENUTEXT);
            continue;
        }
        bool selected = index == selected_;
        if (selected)
            Fill(dc, rect, win::COLOR_HIGHLIGHT);
        // Grey wins over the highlight colour, so a selected item that is disabled has the
        // highlight bar but still reads as unavailable.
        win::SetTextColor(dc, win::GetSysColor(!item.enabled ? win::COLOR_GRAYTEXT
                                               : selected    ? win::COLOR_HIGHLIGHTTEXT
                                                             : win::COLOR_MENUTEXT));
        // ItemRect starts at 1 for the frame; taking 1 off puts the text exactly LeftMargin from
        // the popup's edge, the base shortcutLeft is measured from.
        win::RECT text{rect.left + LeftMargin - 1, rect.top, rect.right, rect.bottom};
        win::DrawText(dc, Before(item.text, '\t'), &text, win::DT_SINGLELINE | win::DT_VCENTER);
        text.left = shortcutLeft;
        win::DrawText(dc, After(item.text, '\t'), &text, win::DT_SINGLELINE | win::DT_VCENTER);
    }
}

win::LRESULT SystemMenu::PopupProcedure(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (!win::IsWindow(hwnd))
        return 0;
    // Null until CreatePopup stores the pointer and again once Close clears it, so messages during
    // creation and destruction must do without a menu.
    auto* menu = reinterpret_cast<const Open*>(win::GetWindowLongPtr(hwnd, win::GWLP_USERDATA));
    switch (message) {
    case win::WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case win::WM_PAINT: {
        win::PAINTSTRUCT paint;
        // BeginPaint and EndPaint run even without a menu to draw, since they validate the window;
        // otherwise WM_PAINT would keep coming.
        win::HDC dc = win::BeginPaint(hwnd, &paint);
        if (menu && dc != win::HDC{})
            menu->Paint(dc);
        win::EndPaint(hwnd, &paint);
        return 0;
    }
    default:
        return win::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace velmora
