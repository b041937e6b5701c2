// Minimising and maximising are not part of this window system: the commands that ask
// for them show the window as it is.
#include "platform/user/internal/WindowPlacement.h"

namespace velmora {
namespace {

bool ShowCommandActivates(int command)
{
    switch (command) {
    case win::SW_SHOWNORMAL:
    case win::SW_SHOWMAXIMIZED:
    case win::SW_SHOW:
    case win::SW_RESTORE:
    case win::SW_SHOWMINIMIZED:
        return true;
    default:
        return false;
    }
}

win::RECT Union(const win::RECT& a, const win::RECT& b)
{
    win::RECT result;
    win::UnionRect(&result, &a, &b);
    return result;
}

} // namespace

win::RECT WindowPlacement::ClientRectFor(Window* window, const win::RECT& rect, bool recalculate)
{
    if (!recalculate) {
        win::RECT client = window->clientRect;
        win::OffsetRect(&client, rect.left - window->rect.left, rect.top - window->rect.top);
        return client;
    }
    win::RECT client = rect;
    messages_.Send(window, win::WM_NCCALCSIZE, win::FALSE, reinterpret_cast<win::LPARAM>(&client));
    client.right = std::max(client.left, client.right);
    client.bottom = std::max(client.top, client.bottom);
    return client;
}

std::optional<WindowPlacement::Change> WindowPlacement::AskWindow(Window* window, win::HWND insertAfter, int x, int y,
                                                                  int width, int height, win::UINT flags)
{
    win::WINDOWPOS position{window->handle, insertAfter, x, y, width, height, flags};
    if (flags & win::SWP_NOMOVE) {
        position.x = window->rect.left;
        position.y = window->rect.top;
    }
    if (flags & win::SWP_NOSIZE) {
        position.cx = window->rect.right - window->rect.left;
        position.cy = window->rect.bottom - window->rect.top;
    }
    messages_.Send(window, win::WM_WINDOWPOSCHANGING, 0, reinterpret_cast<win::LPARAM>(&position));
    if (window->freed)
        return std::nullopt;
    Change change;
    change.insertAfter = position.hwndInsertAfter;
    change.flags = position.flags;
    win::RECT& rect = change.rect;
    rect = {position.x, position.y, position.x + std::max(0, position.cx), position.y + std::max(0, position.cy)};
    if (change.flags & win::SWP_NOMOVE)
        win::OffsetRect(&rect, window->rect.left - rect.left, window->rect.top - rect.top);
    if (change.flags & win::SWP_NOSIZE) {
        rect.right = rect.left + (window->rect.right - window->rect.left);
        rect.bottom = rect.top + (window->rect.bottom - window->rect.top);
    }
    change.moved = rect.left != window->rect.left || rect.top != window->rect.top;
    change.resized = rect.right - rect.left != window->rect.right - window->rect.left ||
                     rect.bottom - rect.top != window->rect.bottom - window->rect.top;
    change.showing = (change.flags & win::SWP_SHOWWINDOW) != 0;
    change.hiding = (change.flags & win::SWP_HIDEWINDOW) != 0;
    change.client = ClientRectFor(window, rect, change.resized || (change.flags & win::SWP_FRAMECHANGED));
    if (window->freed)
        return std::nullopt;
    return change;
}

void WindowPlacement::Apply(Window* window, const Change& change)
{
    win::POINT parentOrigin = stack_.ClientOrigin(window->parent);
    win::RECT newScreen = change.rect;
    win::OffsetRect(&newScreen, parentOrigin.x, parentOrigin.y);
    win::RECT area = Union(stack_.ScreenRect(window), newScreen);
    bool shownBefore = stack_.IsVisible(window);
    Compositor::Ownership before;
    Region oldArea; // what the window and its descendants showed
    if (shownBefore || change.showing) {
        before = compositor_.OwnershipWithin(area);
        for (const auto& [owner, shows] : before)
            if (owner == window || stack_.IsDescendant(window, owner))
                oldArea.Add(shows);
    }
    window->rect = change.rect;
    window->clientRect = change.client;
    if (!(change.flags & win::SWP_NOZORDER))
        stack_.Link(window, window->parent, change.insertAfter);
    if (change.showing)
        window->style |= win::WS_VISIBLE;
    if (change.hiding)
        window->style &= ~win::WS_VISIBLE;
    Region restored;
    if (change.hiding)
        restored = compositor_.RestoreBitsBeneath(window, oldArea);
    else if (change.moved || change.resized)
        compositor_.DiscardSavedBits(window);
    if (change.showing && stack_.IsVisible(window))
        compositor_.SaveBitsBeneath(window);
    if (!(change.flags & win::SWP_NOREDRAW) && (shownBefore || stack_.IsVisible(window)))
        compositor_.Recompose(before, area, window, change.Repaints(), restored);
}

bool WindowPlacement::SetPosition(Window* window, win::HWND insertAfter, int x, int y, int width, int height,
                                  win::UINT flags)
{
    if (window == stack_.Desktop() || window->freed)
        return false;
    WindowUse use(stack_, window);
    flags &= (window->style & win::WS_VISIBLE) ? ~win::SWP_SHOWWINDOW : ~win::SWP_HIDEWINDOW;
    bool topLevel = window->parent == stack_.Desktop();
    if (!topLevel) {
        flags |= win::SWP_NOACTIVATE;
        if (insertAfter == win::HWND_TOPMOST || insertAfter == win::HWND_NOTOPMOST)
            insertAfter = win::HWND_TOP;
    }
    std::optional<Change> change = AskWindow(window, insertAfter, x, y, width, height, flags);
    if (!change)
        return false;
    Apply(window, *change);
    bool redraw = !(change->flags & win::SWP_NOREDRAW);
    if (topLevel && !(change->flags & win::SWP_NOACTIVATE) && stack_.IsVisible(window) && manager_.CanActivate(window))
        manager_.Activate(window, win::WA_ACTIVE, !(change->flags & win::SWP_NOZORDER) || change->showing);
    if (!window->freed && stack_.IsVisible(window) && change->Repaints() && redraw)
        compositor_.PaintFrameAndBackgroundNow(window);
    if (!window->freed) {
        win::UINT done =
            change->flags | (change->moved ? 0 : win::SWP_NOMOVE) | (change->resized ? 0 : win::SWP_NOSIZE);
        win::WINDOWPOS changed{window->handle,
                               change->insertAfter,
                               change->rect.left,
                               change->rect.top,
                               change->rect.right - change->rect.left,
                               change->rect.bottom - change->rect.top,
                               done};
        messages_.Send(window, win::WM_WINDOWPOSCHANGED, 0, reinterpret_cast<win::LPARAM>(&changed));
    }
    // Activation, focus and capture leave a hidden window once its move is complete.
    if (change->hiding)
        manager_.Hidden(window);
    return true;
}

void WindowPlacement::BringToTop(Window* window)
{
    SetPosition(window, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

bool WindowPlacement::Show(Window* window, int command)
{
    if (window == stack_.Desktop() || window->freed)
        return false;
    WindowUse use(stack_, window);
    bool wasVisible = (window->style & win::WS_VISIBLE) != 0;
    bool topLevel = window->parent == stack_.Desktop();
    if (command == win::SW_HIDE) {
        if (!wasVisible)
            return false;
        messages_.Send(window, win::WM_SHOWWINDOW, win::FALSE, 0);
        if (!window->freed && (window->style & win::WS_VISIBLE))
            SetPosition(window, win::HWND_TOP, 0, 0, 0, 0,
                        win::SWP_HIDEWINDOW | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER |
                            win::SWP_NOACTIVATE);
        return true;
    }
    bool activate = topLevel && ShowCommandActivates(command);
    if (wasVisible) {
        if (activate && manager_.CanActivate(window))
            manager_.Activate(window, win::WA_ACTIVE);
        return true;
    }
    messages_.Send(window, win::WM_SHOWWINDOW, win::TRUE, 0);
    if (window->freed || (window->style & win::WS_VISIBLE))
        return false;
    win::UINT flags = win::SWP_SHOWWINDOW | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER;
    if (!activate)
        flags |= win::SWP_NOACTIVATE;
    SetPosition(window, win::HWND_TOP, 0, 0, 0, 0, flags);
    return false;
}

} // namespace velmora
