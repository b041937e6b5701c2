// The state is kept as handles, not records, so that a window destroyed in the middle of
// a change is simply no longer found.
#include "platform/user/internal/WindowManager.h"

#include "platform/kernel/Task.h"
#include "platform/user/WindowSystem.h"

namespace velmora {

Window* WindowManager::Active() const
{
    return system_.Stack().Find(active_);
}

Window* WindowManager::Focus() const
{
    return system_.Stack().Find(focus_);
}

Window* WindowManager::Capture() const
{
    return system_.Stack().Find(capture_);
}

bool WindowManager::IsWithin(const Window* ancestor, win::HWND handle) const
{
    Window* window = system_.Stack().Find(handle);
    return window && (window == ancestor || system_.Stack().IsDescendant(ancestor, window));
}

bool WindowManager::CanActivate(const Window* window) const
{
    const WindowStack& stack = system_.Stack();
    return window && window->parent == stack.Desktop() && stack.IsVisible(window) &&
           !(window->style & win::WS_DISABLED) && window->windowClass != system_.MenuClass();
}

void WindowManager::Activate(Window* window, win::WPARAM how, bool bringToTop)
{
    Messenger& messages = system_.Messages();
    Window* old = Active();
    if (old == window)
        return;
    win::HWND oldHandle = old ? old->handle : win::HWND{};
    win::HWND newHandle = window ? window->handle : win::HWND{};
    active_ = newHandle;
    if (old) {
        WindowUse use(system_.Stack(), old);
        messages.Send(old, win::WM_NCACTIVATE, win::FALSE, 0);
        messages.Send(old, win::WM_ACTIVATE, win::WA_INACTIVE, win::MAKELPARAM(static_cast<win::WORD>(newHandle), 0));
    }
    if (active_ != newHandle)
        return; // another activation happened meanwhile
    if (!window || window->freed) {
        active_ = win::HWND{};
        SetFocus(nullptr);
        return;
    }
    WindowUse use(system_.Stack(), window);
    if (old && old->task != window->task && old->task != win::HTASK{} && window->task != win::HTASK{}) {
        messages.Send(old, win::WM_ACTIVATEAPP, win::FALSE, static_cast<win::LPARAM>(window->task));
        messages.Send(window, win::WM_ACTIVATEAPP, win::TRUE, static_cast<win::LPARAM>(old->task));
    }
    if (bringToTop && !system_.Stack().IsOnTop(window))
        system_.Placement().SetPosition(window, win::HWND_TOP, 0, 0, 0, 0,
                                        win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
    if (window->freed || active_ != newHandle)
        return;
    messages.Send(window, win::WM_NCACTIVATE, win::TRUE, 0);
    messages.Send(window, win::WM_ACTIVATE, how, win::MAKELPARAM(static_cast<win::WORD>(oldHandle), 0));
    // A window that did not take the focus (its procedure skipped the default handling)
    // still must not leave it in the window that lost the activation.
    if (active_ == newHandle && focus_ != win::HWND{} && !IsWithin(window, focus_))
        SetFocus(nullptr);
}

Window* WindowManager::SetFocus(Window* window)
{
    Messenger& messages = system_.Messages();
    Window* previous = Focus();
    win::HWND previousHandle = previous ? previous->handle : win::HWND{};
    if (!window) {
        if (previous) {
            focus_ = win::HWND{};
            messages.Send(previous, win::WM_KILLFOCUS, 0, 0);
        }
        return previous;
    }
    if (window->freed || window == system_.Stack().Desktop())
        return nullptr;
    WindowUse use(system_.Stack(), window);
    Window* top = system_.Stack().TopLevelOf(window);
    if (top != Active()) {
        Activate(top, win::WA_ACTIVE);
        if (window->freed)
            return system_.Stack().Find(previousHandle);
    }
    Window* old = Focus();
    if (old == window)
        return system_.Stack().Find(previousHandle);
    focus_ = window->handle;
    if (old)
        messages.Send(old, win::WM_KILLFOCUS, static_cast<win::WPARAM>(window->handle), 0);
    if (focus_ == window->handle && !window->freed)
        messages.Send(window, win::WM_SETFOCUS, static_cast<win::WPARAM>(old ? old->handle : win::HWND{}), 0);
    return system_.Stack().Find(previousHandle);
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
    std::vector<Window*> topLevel = system_.Stack().TopLevelWindows();
    for (Window* window : topLevel) {
        auto found = HitTestIn(window, screen);
        if (found.first)
            return found;
    }
    return {system_.Stack().Desktop(), win::HTCLIENT};
}

std::pair<Window*, win::LRESULT> WindowManager::HitTestIn(Window* window, win::POINT screen)
{
    WindowStack& stack = system_.Stack();
    if (window->freed || !(window->style & win::WS_VISIBLE) || (window->style & win::WS_DISABLED))
        return {nullptr, win::HTNOWHERE};
    win::RECT rect = stack.ScreenRect(window);
    if (!win::PtInRect(&rect, screen))
        return {nullptr, win::HTNOWHERE};
    WindowUse use(stack, window);
    win::RECT client = stack.ScreenClientRect(window);
    if (win::PtInRect(&client, screen)) {
        std::vector<Window*> children = window->children;
        for (Window* child : children) {
            auto found = HitTestIn(child, screen);
            if (found.first)
                return found;
        }
    }
    win::LRESULT hit =
        system_.Messages().Send(window, win::WM_NCHITTEST, 0,
                                win::MAKELPARAM(static_cast<win::WORD>(screen.x), static_cast<win::WORD>(screen.y)));
    if (window->freed || hit == win::HTTRANSPARENT)
        return {nullptr, win::HTNOWHERE};
    return {window, hit};
}

Window* WindowManager::NextToActivate(const Window* leaving) const
{
    WindowStack& stack = system_.Stack();
    if (Window* owner = stack.Find(leaving->owner); owner && owner != leaving && CanActivate(owner))
        return owner;
    for (Window* window : stack.TopLevelWindows())
        if (window != leaving && window->owner != leaving->handle && CanActivate(window))
            return window;
    return nullptr;
}

void WindowManager::Hidden(Window* window)
{
    if (IsWithin(window, capture_))
        ReleaseCapture();
    if (active_ == window->handle)
        Activate(NextToActivate(window), win::WA_ACTIVE);
    if (focus_ != win::HWND{} && IsWithin(window, focus_)) {
        Window* parent = window->parent;
        SetFocus(parent && parent != system_.Stack().Desktop() && system_.Stack().IsVisible(parent) ? parent : nullptr);
    }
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
    if (IsWithin(window, capture_))
        ReleaseCapture();
    if (active_ == window->handle)
        Activate(NextToActivate(window), win::WA_ACTIVE);
    if (focus_ != win::HWND{} && IsWithin(window, focus_)) {
        Window* parent = window->parent;
        bool parentUsable = parent && parent != system_.Stack().Desktop() && !parent->destroying;
        SetFocus(parentUsable ? parent : nullptr);
    }
}

} // namespace velmora
