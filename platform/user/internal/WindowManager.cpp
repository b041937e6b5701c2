// The state is kept as handles, not records, so that a window destroyed in the middle of
// a change is simply no longer found.
#include "platform/user/internal/WindowManager.h"

#include "platform/kernel/Task.h"
#include "platform/user/internal/WindowClass.h"

namespace velmora {

Window* WindowManager::Active() const
{
    return stack_.Find(active_);
}

Window* WindowManager::Focus() const
{
    return stack_.Find(focus_);
}

Window* WindowManager::Capture() const
{
    return stack_.Find(capture_);
}

bool WindowManager::IsWithin(const Window* ancestor, win::HWND handle) const
{
    Window* window = stack_.Find(handle);
    return window && (window == ancestor || stack_.IsDescendant(ancestor, window));
}

bool WindowManager::CanActivate(const Window* window) const
{
    return window && window->parent == stack_.Desktop() && stack_.IsVisible(window) &&
           !(window->style & win::WS_DISABLED) && !(window->windowClass && window->windowClass->neverActive);
}

void WindowManager::Activate(Window* window, win::WPARAM how, bool bringToTop)
{
    Window* old = Active();
    if (old == window)
        return;
    win::HWND oldHandle = old ? old->handle : win::HWND{};
    win::HWND newHandle = window ? window->handle : win::HWND{};
    active_ = newHandle;
    if (old) {
        WindowUse use(stack_, old);
        messages_.Send(old, win::WM_NCACTIVATE, win::FALSE, 0);
        messages_.Send(old, win::WM_ACTIVATE, win::WA_INACTIVE, win::MAKELPARAM(static_cast<win::WORD>(newHandle), 0));
    }
    if (active_ != newHandle)
        return; // another activation happened meanwhile
    if (!window || window->freed) {
        active_ = win::HWND{};
        SetFocus(nullptr);
        return;
    }
    WindowUse use(stack_, window);
    if (old && old->task != window->task && old->task != win::HTASK{} && window->task != win::HTASK{}) {
        messages_.Send(old, win::WM_ACTIVATEAPP, win::FALSE, static_cast<win::LPARAM>(window->task));
        messages_.Send(window, win::WM_ACTIVATEAPP, win::TRUE, static_cast<win::LPARAM>(old->task));
    }
    if (bringToTop && !stack_.IsOnTop(window))
        bringToTop_(window);
    if (window->freed || active_ != newHandle)
        return;
    messages_.Send(window, win::WM_NCACTIVATE, win::TRUE, 0);
    messages_.Send(window, win::WM_ACTIVATE, how, win::MAKELPARAM(static_cast<win::WORD>(oldHandle), 0));
    // A window that did not take the focus (its procedure skipped the default handling)
    // still must not leave it in the window that lost the activation.
    if (active_ == newHandle && focus_ != win::HWND{} && !IsWithin(window, focus_))
        SetFocus(nullptr);
}

Window* WindowManager::SetFocus(Window* window)
{
    Window* previous = Focus();
    win::HWND previousHandle = previous ? previous->handle : win::HWND{};
    if (!window) {
        if (previous) {
            focus_ = win::HWND{};
            messages_.Send(previous, win::WM_KILLFOCUS, 0, 0);
        }
        return previous;
    }
    if (window->freed || window == stack_.Desktop())
        return nullptr;
    WindowUse use(stack_, window);
    Window* top = stack_.TopLevelOf(window);
    if (top != Active()) {
        Activate(top, win::WA_ACTIVE);
        if (window->freed)
            return stack_.Find(previousHandle);
    }
    Window* old = Focus();
    if (old == window)
        return stack_.Find(previousHandle);
    focus_ = window->handle;
    if (old)
        messages_.Send(old, win::WM_KILLFOCUS, static_cast<win::WPARAM>(window->handle), 0);
    if (focus_ == window->handle && !window->freed)
        messages_.Send(window, win::WM_SETFOCUS, static_cast<win::WPARAM>(old ? old->handle : win::HWND{}), 0);
    return stack_.Find(previousHandle);
}

Window* WindowManager::SetCapture(Window* window)
{
    Window* previous = Capture();
    capture_ = window ? window->handle : win::HWND{};
    return previous;
}

void WindowManager::ReleaseCapture()
{
    capture_ = win::HWND{};
}

std::pair<Window*, win::LRESULT> WindowManager::HitTest(win::POINT screen)
{
    std::vector<Window*> topLevel = stack_.TopLevelWindows();
    for (Window* window : topLevel) {
        auto found = HitTestIn(window, screen);
        if (found.first)
            return found;
    }
    return {stack_.Desktop(), win::HTCLIENT};
}

std::pair<Window*, win::LRESULT> WindowManager::HitTestIn(Window* window, win::POINT screen)
{
    if (window->freed || !(window->style & win::WS_VISIBLE) || (window->style & win::WS_DISABLED))
        return {nullptr, win::HTNOWHERE};
    win::RECT rect = stack_.ScreenRect(window);
    if (!win::PtInRect(&rect, screen))
        return {nullptr, win::HTNOWHERE};
    WindowUse use(stack_, window);
    win::RECT client = stack_.ScreenClientRect(window);
    if (win::PtInRect(&client, screen)) {
        std::vector<Window*> children = window->children;
        for (Window* child : children) {
            auto found = HitTestIn(child, screen);
            if (found.first)
                return found;
        }
    }
    win::LRESULT hit =
        messages_.Send(window, win::WM_NCHITTEST, 0,
                       win::MAKELPARAM(static_cast<win::WORD>(screen.x), static_cast<win::WORD>(screen.y)));
    if (window->freed || hit == win::HTTRANSPARENT)
        return {nullptr, win::HTNOWHERE};
    return {window, hit};
}

Window* WindowManager::NextToActivate(const Window* leaving) const
{
    if (Window* owner = stack_.Find(leaving->owner); owner && owner != leaving && CanActivate(owner))
        return owner;
    for (Window* window : stack_.TopLevelWindows())
        if (window != leaving && window->owner != leaving->handle && CanActivate(window))
            return window;
    return nullptr;
}

void WindowManager::Leaving(Window* window, bool (*parentUsable)(const WindowStack&, const Window*))
{
    if (IsWithin(window, capture_))
        ReleaseCapture();
    if (active_ == window->handle)
        Activate(NextToActivate(window), win::WA_ACTIVE);
    if (focus_ != win::HWND{} && IsWithin(window, focus_)) {
        Window* parent = window->parent;
        SetFocus(parent && parent != stack_.Desktop() && parentUsable(stack_, parent) ? parent : nullptr);
    }
}

void WindowManager::Hidden(Window* window)
{
    Leaving(window, [](const WindowStack& stack, const Window* parent) { return stack.IsVisible(parent); });
}

void WindowManager::Disabled(Window* window)
{
    if (IsWithin(window, capture_))
        ReleaseCapture();
    if (focus_ != win::HWND{} && IsWithin(window, focus_))
        SetFocus(nullptr);
}

void WindowManager::Destroyed(Window* window)
{
    Leaving(window, [](const WindowStack&, const Window* parent) { return !parent->destroying; });
}

} // namespace velmora
