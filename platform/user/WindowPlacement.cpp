// Minimising and maximising are not part of this window system: the commands that ask
// for them show the window as it is.
#include "platform/user/WindowPlacement.h"

#include "platform/user/WindowSystem.h"

namespace velmora {
namespace {

// Moves, sizes, restacks, shows and hides windows. SetPosition does the work, and Show reduces a
// show command to flags for it. SetPosition first lets the window adjust the request, then works
// out the rectangles and records what the screen shows, and only then changes the window,
// recomposes the screen, activates, paints and reports the result. A handler run on the way may
// destroy the window, so a WindowUse holds the object and freed is tested again before the work
// goes on.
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
    // If size and frame are unchanged, the client area simply travels along: a window going from
    // (10, 10) to (30, 15) shifts it by (20, 5), and no message is needed.
    if (!recalculate) {
        win::RECT client = window->clientRect;
        win::OffsetRect(&client, rect.left - window->rect.left, rect.top - window->rect.top);
        return client;
    }
    win::RECT client = rect;
    // With FALSE as wParam, lParam points to a single RECT, which goes in as the window rectangle
    // and comes back as the client rectangle.
    system_.Messages().Send(window, win::WM_NCCALCSIZE, win::FALSE, reinterpret_cast<win::LPARAM>(&client));
    // A window smaller than its frame could come back with right before left; the client area then
    // shrinks to zero size instead of a negative one.
    client.right = std::max(client.left, client.right);
    client.bottom = std::max(client.top, client.bottom);
    return client;
}

bool WindowPlacement::SetPosition(Window* window, win::HWND insertAfter, int x, int y, int width, int height,
                                  win::UINT flags)
{
    WindowStack& stack = system_.Stack();
    Compositor& painter = system_.Painter();
    Messenger& messages = system_.Messages();
    if (window == stack.Desktop() || window->freed)
        return false;
    WindowUse use(stack, window);
    bool wasVisible = (window->style & win::WS_VISIBLE) != 0;
    // Drops a request for the state the window already has, so that showing and hiding below
    // always mean a real change.
    flags &= wasVisible ? ~win::SWP_SHOWWINDOW : ~win::SWP_HIDEWINDOW;
    bool topLevel = window->parent == stack.Desktop();
    // Child windows are not activated and have no topmost band, so both requests are neutralised
    // before the window sees them.
    if (!topLevel) {
        flags |= win::SWP_NOACTIVATE;
        if (insertAfter == win::HWND_TOPMOST || insertAfter == win::HWND_NOTOPMOST)
            insertAfter = win::HWND_TOP;
    }
    win::WINDOWPOS position{window->handle, insertAfter, x, y, width, height, flags};
    // Values the caller asked to ignore are replaced by the real ones, so the WM_WINDOWPOSCHANGING
    // handler sees the actual place and size instead of zeros.
    if (flags & win::SWP_NOMOVE) {
        position.x = window->rect.left;
        position.y = window->rect.top;
    }
    if (flags & win::SWP_NOSIZE) {
        position.cx = window->rect.right - window->rect.left;
        position.cy = window->rect.bottom - window->rect.top;
    }
    messages.Send(window, win::WM_WINDOWPOSCHANGING, 0, reinterpret_cast<win::LPARAM>(&position));
    if (window->freed)
        return false;
    // The handler may have edited the structure, so flags and rectangle are taken from it again. A
    // negative width or height counts as 0.
    flags = position.flags;
    win::RECT rect{position.x, position.y, position.x + std::max(0, position.cx), position.y + std::max(0, position.cy)};
    // While SWP_NOMOVE or SWP_NOSIZE is still set, edits to the matching fields are ignored. The
    // position is settled first because the size is rebuilt from the left and top edges.
    if (flags & win::SWP_NOMOVE)
        win::OffsetRect(&rect, window->rect.left - rect.left, window->rect.top - rect.top);
    if (flags & win::SWP_NOSIZE) {
        rect.right = rect.left + (window->rect.right - window->rect.left);
        rect.bottom = rect.top + (window->rect.bottom - window->rect.top);
    }
    bool moved = rect.left != window->rect.left || rect.top != window->rect.top;
    bool resized = rect.right - rect.left != window->rect.right - window->rect.left ||
                   rect.bottom - rect.top != window->rect.bottom - window->rect.top;
    bool frameChanged = (flags & win::SWP_FRAMECHANGED) != 0;
    bool showing = (flags & win::SWP_SHOWWINDOW) != 0;
    bool hiding = (flags & win::SWP_HIDEWINDOW) != 0;
    bool restack = !(flags & win::SWP_NOZORDER);
    // May send WM_NCCALCSIZE, so it runs before anything is changed and a window destroyed there
    // leaves no half-done move.
    win::RECT client = ClientRectFor(window, rect, resized || frameChanged);
    if (window->freed)
        return false;

    // The rectangle is relative to the parent's client area, but composition works on the screen.
    // The area covers the old and new places together.
    win::POINT parentOrigin = stack.ClientOrigin(window->parent);
    win::RECT oldScreen = stack.ScreenRect(window);
    win::RECT newScreen = rect;
    win::OffsetRect(&newScreen, parentOrigin.x, parentOrigin.y);
    win::RECT area = Union(oldScreen, newScreen);
    bool shownBefore = stack.IsVisible(window);
    Compositor::Ownership before;
    Region oldArea;
    // Must be taken before the window changes, since it records which window shows which pixels.
    // From it, oldArea gathers the parts shown by this window and its descendants.
    if (shownBefore || showing) {
        before = painter.OwnershipWithin(area);
        for (const auto& [owner, shows] : before)
            if (owner == window || stack.IsDescendant(window, owner))
                oldArea.Add(shows);
    }

    window->rect = rect;
    window->clientRect = client;
    if (restack)
        stack.Link(window, window->parent, insertAfter);
    if (showing)
        window->style |= win::WS_VISIBLE;
    if (hiding)
        window->style &= ~win::WS_VISIBLE;

    Region restored;
    // A hidden window gives back the pixels saved beneath it, and the restored region goes to
    // Recompose. After a move or resize the saved pixels no longer match the place, so they are
    // dropped.
    if (hiding) {
        restored = painter.RestoreBitsBeneath(window, oldArea);
    } else if (moved || resized) {
        painter.DiscardSavedBits(window);
    }
    // The pixels beneath are saved before Recompose, while the screen still shows what the window
    // is about to cover.
    if (showing && stack.IsVisible(window))
        painter.SaveBitsBeneath(window);
    bool repaintChanged = showing || moved || resized || frameChanged;
    bool shownAfter = stack.IsVisible(window);
    if (!(flags & win::SWP_NOREDRAW) && (shownBefore || shownAfter))
        painter.Recompose(before, area, window, repaintChanged, restored);
    if (topLevel && !(flags & win::SWP_NOACTIVATE) && shownAfter && system_.Manager().CanActivate(window))
        system_.Manager().Activate(window, win::WA_ACTIVE, !(flags & win::SWP_NOZORDER) || showing);
    // Activation runs handlers that can destroy or hide the window, so both conditions are asked
    // afresh here.
    if (!window->freed && stack.IsVisible(window) && repaintChanged && !(flags & win::SWP_NOREDRAW))
        painter.PaintFrameAndBackgroundNow(window);
    // The position had already been applied, so the answer is true even though no window is left
    // to notify. The manager is still told of a hide.
    if (window->freed) {
        if (hiding)
            system_.Manager().Hidden(window);
        return true;
    }
    // The flags report what really happened: a request to move to the present place arrives with
    // SWP_NOMOVE set.
    win::UINT done = flags | (moved ? 0 : win::SWP_NOMOVE) | (resized ? 0 : win::SWP_NOSIZE);
    win::WINDOWPOS changed{window->handle, insertAfter, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, done};
    messages.Send(window, win::WM_WINDOWPOSCHANGED, 0, reinterpret_cast<win::LPARAM>(&changed));
    // Activation, focus and capture leave a hidden window once its move is complete.
    if (hiding && !window->freed)
        system_.Manager().Hidden(window);
    return true;
}

// Returns whether the window was visible before the call, which ShowWindow passes on.
bool WindowPlacement::Show(Window* window, int command)
{
    Messenger& messages = system_.Messages();
    WindowStack& stack = system_.Stack();
    if (window == stack.Desktop() || window->freed)
        return false;
    WindowUse use(stack, window);
    bool wasVisible = (window->style & win::WS_VISIBLE) != 0;
    bool topLevel = window->parent == stack.Desktop();
    if (command == win::SW_HIDE) {
        if (!wasVisible)
            return false;
        messages.Send(window, win::WM_SHOWWINDOW, win::FALSE, 0);
        // The WM_SHOWWINDOW handler may have destroyed or hidden the window itself, leaving
        // nothing to do.
        if (!window->freed && (window->style & win::WS_VISIBLE))
            SetPosition(window, win::HWND_TOP, 0, 0, 0, 0,
                        win::SWP_HIDEWINDOW | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
        return true;
    }
    bool activate = topLevel && ShowCommandActivates(command);
    // A window already visible gets no WM_SHOWWINDOW and no repositioning; at most it is
    // activated.
    if (wasVisible) {
        if (activate && system_.Manager().CanActivate(window))
            system_.Manager().Activate(window, win::WA_ACTIVE);
        return true;
    }
    messages.Send(window, win::WM_SHOWWINDOW, win::TRUE, 0);
    // If the handler showed the window itself, a second pass is skipped. The result is still
    // false, as the window was hidden at the start.
    if (window->freed || (window->style & win::WS_VISIBLE))
        return false;
    win::UINT flags = win::SWP_SHOWWINDOW | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER;
    if (!activate)
        flags |= win::SWP_NOACTIVATE;
    SetPosition(window, win::HWND_TOP, 0, 0, 0, 0, flags);
    return false;
}

} // namespace velmora
