// The menu popup is a window of the window system's own menu class, topmost and saving
// the screen beneath it, so that closing it puts back what it covered. Mouse input comes
// to it through the capture; keys come to the focus window and the loop takes them.
#include "platform/user/internal/SystemMenu.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/WindowSystem.h"
#include "platform/user/internal/Frame.h"

#include <cctype>

namespace velmora {
namespace {

// Lays out, paints and runs a modal popup menu for one owner window. The constructor picks the
// items, Track creates the popup and pumps messages, and OnMouse and OnKey turn input into either
// nothing or a final result. ItemRect is the shared geometry for sizing, painting and hit testing.
// Select links input to painting: it changes selected_ and invalidates the popup, which is later
// painted from that value. Procedure reaches the menu object through the popup's userData, set in
// CreatePopup and cleared when Track ends.
constexpr int SeparatorHeight = 8;
constexpr int LeftMargin = 12;
constexpr int ShortcutGap = 16;
constexpr int RightMargin = 16;

// Without the separator the whole text comes back, while After gives an empty string.
// "&Close\tAlt+F4" splits into "&Close" and "Alt+F4"; "&Move" has no shortcut.
std::string Before(const std::string& text, char separator)
{
    return text.substr(0, text.find(separator));
}

std::string After(const std::string& text, char separator)
{
    std::size_t at = text.find(separator);
    return at == std::string::npos ? std::string() : text.substr(at + 1);
}

// DT_CALCRECT only measures, in the font selected into dc, so the menu font must be selected
// first. The mnemonic's ampersand adds no width.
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

} // namespace

SystemMenu::SystemMenu(WindowSystem& system, Window* owner) : system_(system), owner_(owner)
{
    bool dialog = Frame::LayoutOf(*owner).border == Border::Dialog;
    if (dialog) {
        items_ = {{"&Move", win::SC_MOVE, true}, {"&Close\tAlt+F4", win::SC_CLOSE, true}};
        return;
    }
    // Disabled entries keep a nonzero command, so they can still be highlighted; OnMouse and OnKey
    // refuse to choose them.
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

win::RECT SystemMenu::ItemRect(int index) const
{
    // Starts at 1 to clear the frame line. With a menu height of 20, the first separator of the
    // long list (index 5) runs from 1 + 5 * 20 = 101 to 109.
    int top = 1;
    for (int i = 0; i < index; ++i)
        top += items_[static_cast<std::size_t>(i)].command ? win::GetSystemMetrics(win::SM_CYMENU) : SeparatorHeight;
    int height =
        items_[static_cast<std::size_t>(index)].command ? win::GetSystemMetrics(win::SM_CYMENU) : SeparatorHeight;
    return {1, top, width_ - 1, top + height};
}

void SystemMenu::CreatePopup()
{
    // Measuring uses a memory device context because the popup, whose size depends on the result,
    // does not exist yet.
    win::HDC measure = win::CreateCompatibleDC(win::HDC{});
    win::SelectObject(measure, system_.MenuFont());
    int textWidth = 0;
    int shortcutWidth = 0;
    for (const Item& item : items_) {
        textWidth = std::max(textWidth, TextWidth(measure, Before(item.text, '\t')));
        shortcutWidth = std::max(shortcutWidth, TextWidth(measure, After(item.text, '\t')));
    }
    win::DeleteDC(measure);
    // The 2 is the frame, one pixel on each side. A 60-pixel label and a 40-pixel shortcut give 2
    // + 12 + 60 + 16 + 40 + 16 = 146; with no shortcuts at all the gap goes too, leaving 90.
    width_ = 2 + LeftMargin + textWidth + (shortcutWidth ? ShortcutGap + shortcutWidth : 0) + RightMargin;
    int height = ItemRect(static_cast<int>(items_.size()) - 1).bottom + 1;

    WindowStack& stack = system_.Stack();
    win::RECT box = Frame::SystemMenuBox(Frame::LayoutOf(*owner_), owner_->rect);
    win::RECT ownerScreen = stack.ScreenRect(owner_);
    // The inner max keeps the upper bound from going negative when the menu is wider than the
    // screen, since std::clamp needs ordered bounds.
    int left = std::clamp(ownerScreen.left + box.left, 0, std::max(0, stack.Width() - width_));
    int top = ownerScreen.top + box.bottom + 1;
    // A menu that would run off the bottom opens above the box instead, but never starts above the
    // screen's top.
    if (top + height > stack.Height())
        top = std::max(0, ownerScreen.top + box.top - height);
    popup_ = system_.Lifecycle().Create(win::WS_EX_TOPMOST, system_.MenuClass()->name.c_str(), "", win::WS_POPUP, left,
                                        top, width_, height, owner_->handle, win::HMENU{}, win::HINSTANCE{}, nullptr);
    Window* popup = stack.Find(popup_);
    if (!popup)
        return;
    // Set before the popup is shown, so that its first paint already finds the menu.
    popup->userData = reinterpret_cast<win::LONG_PTR>(this);
    system_.Placement().SetPosition(popup, win::HWND_TOPMOST, 0, 0, 0, 0,
                                    win::SWP_SHOWWINDOW | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

win::WPARAM SystemMenu::Track(bool byKeyboard)
{
    WindowManager& manager = system_.Manager();
    // The loop reads owner_->freed after dispatching messages that may destroy the owner, so the
    // record has to outlast its handle until Track returns.
    WindowUse use(system_.Stack(), owner_);
    CreatePopup();
    Window* popup = system_.Stack().Find(popup_);
    if (!popup)
        return 0;
    manager.SetCapture(popup);
    // Cleans up on every return below. The popup is looked up by handle because it may already be
    // gone, the capture is released only if the popup still has it, and userData is cleared first
    // so that messages during destruction find no menu.
    struct Close {
        WindowSystem& system;
        win::HWND popup;
        ~Close()
        {
            if (Window* window = system.Stack().Find(popup)) {
                if (system.Manager().Capture() == window)
                    system.Manager().ReleaseCapture();
                window->userData = 0;
                system.Lifecycle().Destroy(window);
            }
        }
    } close{system_, popup_};
    // selected_ is still -1 here, so this selects the first item.
    if (byKeyboard)
        Step(1);
    const win::DWORD opened = win::GetTickCount();
    win::MSG message;
    while (true) {
        // The quit message has been taken from the queue, so it is posted again with its exit
        // code; otherwise the outer loop would never see it.
        if (!system_.Pump().Get(message, win::HWND{}, 0, 0)) {
            win::PostQuitMessage(static_cast<int>(message.wParam)); // for the loop outside
            return 0;
        }
        // Losing the capture cancels the menu just as losing the owner does. The message just
        // fetched is then dropped.
        if (owner_->freed || manager.Capture() != popup)
            return 0;
        std::optional<win::WPARAM> outcome;
        // Mouse and keyboard messages are not dispatched, even when they have no effect on the
        // menu. The rest go to their windows, so painting goes on while the menu is open.
        if (message.message >= win::WM_MOUSEFIRST && message.message <= win::WM_MOUSELAST)
            outcome = OnMouse(message, opened, byKeyboard);
        else if (message.message >= win::WM_KEYFIRST && message.message <= win::WM_KEYLAST)
            outcome = OnKey(message);
        else
            system_.Messages().Dispatch(message);
        // An optional holding 0 counts as set, so a cancel ends the loop as a command does; only
        // nullopt keeps it running.
        if (outcome)
            return *outcome;
    }
}

std::optional<win::WPARAM> SystemMenu::OnMouse(const win::MSG& message, win::DWORD opened, bool byKeyboard)
{
    int index = ItemAt(message.pt);
    const Item* item = index >= 0 ? &items_[static_cast<std::size_t>(index)] : nullptr;
    switch (message.message) {
    case win::WM_MOUSEMOVE:
        // Moving off the items clears the highlight only in a menu opened by mouse. One opened by
        // keyboard keeps its selection for the arrow keys.
        if (item || !byKeyboard)
            Select(index);
        return std::nullopt;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONDBLCLK:
        if (item) {
            Select(index);
            return std::nullopt;
        }
        // Unsigned subtraction survives a wrap of the tick count: opened at 0xFFFFFFF0 and pressed
        // at 0x10 gives 32 milliseconds.
        if (OnOwnerBox(message.pt) && message.time - opened <= system_.Parameters().DoubleClickTime())
            return win::SC_CLOSE;
        return 0; // a press outside the menu cancels it
    case win::WM_LBUTTONUP:
    case win::WM_RBUTTONUP:
        // A release anywhere else leaves the menu open, so letting go of the button that opened it
        // does not close it.
        if (item && item->enabled && item->command)
            return item->command;
        return std::nullopt;
    default:
        return std::nullopt; // the menu owns the mouse while it is open
    }
}

std::optional<win::WPARAM> SystemMenu::OnKey(const win::MSG& message)
{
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
        // selected_ is never a separator, because ItemAt and Step both pass over them.
        if (selected_ >= 0 && items_[static_cast<std::size_t>(selected_)].enabled)
            return items_[static_cast<std::size_t>(selected_)].command;
        return std::nullopt;
    case win::VK_ESCAPE:
    case win::VK_MENU:
    case win::VK_F10:
        return 0;
    default:
        if (std::isalnum(static_cast<unsigned char>(message.wParam))) {
            // The virtual-key code of a letter is that of its capital: 0x4D is 'M', which matches
            // "&Move".
            int item = ItemOfMnemonic(static_cast<char>(message.wParam));
            if (item >= 0 && items_[static_cast<std::size_t>(item)].enabled)
                return items_[static_cast<std::size_t>(item)].command;
        }
        return std::nullopt;
    }
}

int SystemMenu::ItemAt(win::POINT screen) const
{
    Window* popup = system_.Stack().Find(popup_);
    if (!popup)
        return -1;
    win::POINT origin = system_.Stack().ClientOrigin(popup);
    win::POINT point{screen.x - origin.x, screen.y - origin.y};
    for (int index = 0; index < static_cast<int>(items_.size()); ++index) {
        win::RECT rect = ItemRect(index);
        // A separator yields -1 like a point outside, so OnMouse treats a press on it as a press
        // outside the menu.
        if (items_[static_cast<std::size_t>(index)].command && win::PtInRect(&rect, point))
            return index;
    }
    return -1;
}

void SystemMenu::Select(int index)
{
    // Pointer moves within one item arrive in numbers; only a real change repaints.
    if (index == selected_)
        return;
    selected_ = index;
    if (Window* popup = system_.Stack().Find(popup_))
        system_.TheCompositor().InvalidateClient(popup, false);
}

void SystemMenu::Step(int direction)
{
    int count = static_cast<int>(items_.size());
    int index = selected_;
    for (int tried = 0; tried < count; ++tried) {
        // With nothing selected, the search starts at the first or last item. Adding count keeps
        // the remainder from going negative: up from 0 among nine items gives (0 - 1 + 9) % 9 = 8.
        // Down from 4 meets the separator at 5 and goes on to 6.
        index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
        if (items_[static_cast<std::size_t>(index)].command) {
            Select(index);
            return;
        }
    }
}

int SystemMenu::ItemOfMnemonic(char character) const
{
    char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    for (int index = 0; index < static_cast<int>(items_.size()); ++index) {
        const std::string& text = items_[static_cast<std::size_t>(index)].text;
        std::size_t amp = text.find('&');
        // The length check covers an ampersand at the end of the text. When two items share a
        // letter, the first one wins.
        if (amp != std::string::npos && amp + 1 < text.size() &&
            std::tolower(static_cast<unsigned char>(text[amp + 1])) == wanted)
            return index;
    }
    return -1;
}

bool SystemMenu::OnOwnerBox(win::POINT screen) const
{
    win::RECT box = Frame::SystemMenuBox(Frame::LayoutOf(*owner_), owner_->rect);
    win::RECT ownerScreen = system_.Stack().ScreenRect(owner_);
    // The box is relative to the window's corner, so it is shifted to the screen before the test.
    win::OffsetRect(&box, ownerScreen.left, ownerScreen.top);
    return win::PtInRect(&box, screen);
}

void SystemMenu::Paint(win::HDC dc) const
{
    Window* popup = system_.Stack().Find(popup_);
    if (!popup)
        return;
    win::RECT bounds{0, 0, popup->rect.right - popup->rect.left, popup->rect.bottom - popup->rect.top};
    // The background must come first and cover everything, because Procedure answers WM_ERASEBKGND
    // without erasing.
    Fill(dc, bounds, win::COLOR_MENU);
    win::HBRUSH frame = win::CreateSolidBrush(win::GetSysColor(win::COLOR_WINDOWFRAME));
    win::FrameRect(dc, &bounds, frame);
    win::DeleteObject(frame);
    win::SelectObject(dc, system_.MenuFont());
    win::SetBkMode(dc, win::TRANSPARENT);
    int shortcutLeft = LeftMargin;
    // Shortcuts share one column to the right of the widest label: 12 + 60 + 16 = 88 for a
    // 60-pixel label.
    for (const Item& item : items_)
        shortcutLeft = std::max(shortcutLeft, LeftMargin + TextWidth(dc, Before(item.text, '\t')) + ShortcutGap);
    for (int index = 0; index < static_cast<int>(items_.size()); ++index) {
        const Item& item = items_[static_cast<std::size_t>(index)];
        win::RECT rect = ItemRect(index);
        if (!item.command) {
            // A separator from 101 to 109 gets a one-pixel line at 105.
            int middle = (rect.top + rect.bottom) / 2;
            Fill(dc, {rect.left, middle, rect.right, middle + 1}, win::COLOR_MENUTEXT);
            continue;
        }
        bool selected = index == selected_;
        if (selected)
            Fill(dc, rect, win::COLOR_HIGHLIGHT);
        // Grey wins over the highlight colour, so a selected disabled item shows grey text on the
        // highlight bar.
        win::SetTextColor(dc, win::GetSysColor(!item.enabled ? win::COLOR_GRAYTEXT
                                               : selected    ? win::COLOR_HIGHLIGHTTEXT
                                                             : win::COLOR_MENUTEXT));
        // rect.left already includes the frame pixel; taking 1 off starts the label exactly at
        // LeftMargin.
        win::RECT text{rect.left + LeftMargin - 1, rect.top, rect.right, rect.bottom};
        win::DrawText(dc, Before(item.text, '\t'), &text, win::DT_SINGLELINE | win::DT_VCENTER);
        text.left = shortcutLeft;
        win::DrawText(dc, After(item.text, '\t'), &text, win::DT_SINGLELINE | win::DT_VCENTER);
    }
}

win::LRESULT SystemMenu::Procedure(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    WindowSystem* system = WindowSystem::Current();
    Window* window = system ? system->Stack().Find(hwnd) : nullptr;
    if (!window)
        return 0;
    // Null before CreatePopup stores the pointer and again during destruction, so it is tested
    // before painting.
    auto* menu = reinterpret_cast<const SystemMenu*>(window->userData);
    switch (message) {
    case win::WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case win::WM_PAINT: {
        win::PAINTSTRUCT paint;
        win::HDC dc = system->TheCompositor().BeginPaint(window, paint);
        if (menu && dc != win::HDC{})
            menu->Paint(dc);
        system->TheCompositor().EndPaint(window, paint);
        return 0;
    }
    default:
        return win::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace velmora
