// A window is in the tree from the start of its creation, so that messages it sends
// during WM_CREATE (creating its children, say) find it in place.
#include "platform/user/internal/WindowLifecycle.h"

#include "platform/kernel/Task.h"

#include <optional>

namespace velmora {
namespace {

constexpr int CascadeStep = 20;
constexpr int CascadeCount = 8;

} // namespace

std::optional<WindowLifecycle::Placement> WindowLifecycle::Place(win::DWORD style, int x, int y, int width, int height,
                                                                 win::HWND parent)
{
    Placement place{stack_.Desktop(), win::HWND{}, style, {x, y, x, y}};
    if (style & win::WS_CHILD) {
        place.parent = stack_.Find(parent);
        if (!place.parent)
            return std::nullopt;
    } else if (parent != win::HWND{}) {
        Window* owner = stack_.Find(parent);
        if (!owner || owner == stack_.Desktop())
            return std::nullopt;
        place.owner = stack_.TopLevelOf(owner)->handle; // a window is owned by a top-level window
    }
    bool overlapped = place.parent == stack_.Desktop() && !(style & win::WS_POPUP);
    if (overlapped)
        place.style |= win::WS_CAPTION | win::WS_CLIPSIBLINGS; // overlapped windows always have a caption
    if (x == win::CW_USEDEFAULT)
        x = y = overlapped ? CascadeStep * (cascade_++ % CascadeCount) : 0;
    if (width == win::CW_USEDEFAULT) {
        width = overlapped ? stack_.Width() * 3 / 4 : 0;
        height = overlapped ? stack_.Height() * 3 / 4 : 0;
    }
    place.rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
    return place;
}

bool WindowLifecycle::SendCreation(Window* window, win::CREATESTRUCT& create)
{
    bool topLevel = window->parent == stack_.Desktop();
    if (topLevel && ((window->style & win::WS_CAPTION) == win::WS_CAPTION || (window->style & win::WS_THICKFRAME))) {
        win::MINMAXINFO limits{};
        limits.ptMaxSize = {stack_.Width(), stack_.Height()};
        limits.ptMaxTrackSize = limits.ptMaxSize;
        limits.ptMinTrackSize = {win::GetSystemMetrics(win::SM_CXMINTRACK), win::GetSystemMetrics(win::SM_CYMINTRACK)};
        messages_.Send(window, win::WM_GETMINMAXINFO, 0, reinterpret_cast<win::LPARAM>(&limits));
    }
    if (window->freed || !messages_.Send(window, win::WM_NCCREATE, 0, reinterpret_cast<win::LPARAM>(&create))) {
        if (!window->freed) {
            window->destroying = true;
            Free(window);
        }
        return false;
    }
    win::RECT client = window->rect;
    messages_.Send(window, win::WM_NCCALCSIZE, win::FALSE, reinterpret_cast<win::LPARAM>(&client));
    if (window->freed)
        return false;
    window->clientRect = {client.left, client.top, std::max(client.left, client.right),
                          std::max(client.top, client.bottom)};
    if (messages_.Send(window, win::WM_CREATE, 0, reinterpret_cast<win::LPARAM>(&create)) == -1) {
        Destroy(window);
        return false;
    }
    if (window->freed)
        return false;
    const win::RECT& done = window->clientRect;
    messages_.Send(window, win::WM_SIZE, win::SIZE_RESTORED,
                   win::MAKELPARAM(static_cast<win::WORD>(done.right - done.left),
                                   static_cast<win::WORD>(done.bottom - done.top)));
    messages_.Send(window, win::WM_MOVE, 0,
                   win::MAKELPARAM(static_cast<win::WORD>(done.left), static_cast<win::WORD>(done.top)));
    return !window->freed;
}

win::HWND WindowLifecycle::Create(win::DWORD exStyle, const char* className, const char* windowName, win::DWORD style,
                                  int x, int y, int width, int height, win::HWND parent, win::HMENU menu,
                                  win::HINSTANCE instance, void* param)
{
    WindowClass* windowClass = className ? classes_.Find(className, instance) : nullptr;
    std::optional<Placement> place = windowClass ? Place(style, x, y, width, height, parent) : std::nullopt;
    Window* window = place ? stack_.Allocate() : nullptr;
    if (!window)
        return win::HWND{};
    window->windowClass = windowClass;
    ++windowClass->windowCount;
    window->style = place->style & ~win::WS_VISIBLE;
    window->exStyle = exStyle;
    window->owner = place->owner;
    window->procedure = windowClass->procedure;
    window->id = (style & win::WS_CHILD) ? static_cast<win::UINT>(menu) : 0;
    window->task = win::GetCurrentTask();
    window->instance = instance;
    window->extraBytes.assign(static_cast<std::size_t>(windowClass->windowExtraBytes), 0);
    window->rect = place->rect;
    window->clientRect = window->rect;
    stack_.Link(window, place->parent, (exStyle & win::WS_EX_TOPMOST) ? win::HWND_TOPMOST : win::HWND_TOP);

    win::HWND handle = window->handle;
    WindowUse use(stack_, window);
    win::CREATESTRUCT create{param,
                             instance,
                             menu,
                             parent,
                             place->rect.bottom - place->rect.top,
                             place->rect.right - place->rect.left,
                             place->rect.top,
                             place->rect.left,
                             static_cast<win::LONG>(place->style),
                             windowName,
                             className,
                             exStyle};
    if (!SendCreation(window, create))
        return win::HWND{};
    if (window->IsChild())
        NotifyParents(window, win::WM_CREATE);
    if (!window->freed && (style & win::WS_VISIBLE))
        placement_.Show(window, win::SW_SHOW);
    return window->freed ? win::HWND{} : handle;
}

void WindowLifecycle::NotifyParents(Window* window, win::UINT event)
{
    if (window->exStyle & win::WS_EX_NOPARENTNOTIFY)
        return;
    win::LPARAM about = win::MAKELPARAM(static_cast<win::WORD>(window->handle), static_cast<win::WORD>(window->id));
    // Up the chain of ancestors, as far as a child that asked to keep its parent out of it.
    for (Window* child = window; child->IsChild() && child->parent && child->parent != stack_.Desktop();
         child = child->parent) {
        messages_.Send(child->parent, win::WM_PARENTNOTIFY, event, about);
        if (child->parent->exStyle & win::WS_EX_NOPARENTNOTIFY)
            break;
    }
}

bool WindowLifecycle::Destroy(Window* window)
{
    if (window == stack_.Desktop() || window->freed)
        return false;
    if (window->destroying)
        return true;
    window->destroying = true;
    WindowUse use(stack_, window);
    if (window->parent != stack_.Desktop())
        NotifyParents(window, win::WM_DESTROY);
    std::vector<win::HWND> owned;
    for (Window* other : stack_.TopLevelWindows())
        if (other->owner == window->handle)
            owned.push_back(other->handle);
    for (win::HWND handle : owned)
        if (Window* other = stack_.Find(handle))
            Destroy(other);
    if (window->style & win::WS_VISIBLE)
        placement_.SetPosition(window, win::HWND_TOP, 0, 0, 0, 0,
                               win::SWP_HIDEWINDOW | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER |
                                   win::SWP_NOACTIVATE);
    if (window->freed)
        return true;
    manager_.Destroyed(window);
    SendDestroy(window);
    Free(window);
    return true;
}

void WindowLifecycle::SendDestroy(Window* window)
{
    window->destroying = true;
    caret_.OwnerDestroyed(window);
    messages_.Send(window, win::WM_DESTROY, 0, 0);
    std::vector<win::HWND> children;
    for (Window* child : window->children)
        children.push_back(child->handle);
    for (win::HWND handle : children)
        if (Window* child = stack_.Find(handle))
            SendDestroy(child);
}

void WindowLifecycle::Free(Window* window)
{
    std::vector<win::HWND> children;
    for (Window* child : window->children)
        children.push_back(child->handle);
    for (win::HWND handle : children)
        if (Window* child = stack_.Find(handle))
            Free(child);
    if (window->freed)
        return;
    WindowUse use(stack_, window);
    messages_.Send(window, win::WM_NCDESTROY, 0, 0);
    timers_.KillAllOf(window->handle);
    queues_.Of(window->task).RemoveFor(window->handle);
    manager_.Destroyed(window);
    if (window->windowClass)
        --const_cast<WindowClass*>(window->windowClass)->windowCount;
    window->windowClass = nullptr;
    stack_.Free(window);
}

} // namespace velmora
