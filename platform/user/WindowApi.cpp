// The Windows functions on classes and windows. Each answers as Windows does for a
// handle that is not (or no longer) a window: 0, FALSE or the null handle.
#include "platform/kernel/AnsiCase.h"
#include "platform/user/WindowSystem.h"

#include <algorithm>
#include <cstring>

namespace win {
namespace {

using velmora::WindowSystem;

// Turns window handles into Window objects and hands the work to the running system's class
// registry, lifecycle, placement, stack, manager and messenger. Most calls begin with FindCurrent,
// which gives null both for a dead handle and when no system runs, so a window it found also
// proves that Current() can be dereferenced. Window text travels by message, while relations,
// rectangles and points are read from the window tree. The enumerations copy handles before the
// first callback and look each one up again just before use, because a callback may destroy
// windows.
int CopyText(const std::string& text, char* buffer, int bufferSize)
{
    if (!buffer || bufferSize <= 0)
        return 0;
    // One byte is kept back for the terminator: "Hello" with a buffer of 4 copies "Hel", puts the
    // zero at index 3 and returns 3.
    int count = std::min(static_cast<int>(text.size()), bufferSize - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(count));
    buffer[count] = '\0';
    return count;
}

HWND HandleOf(const velmora::Window* window)
{
    return window ? window->handle : HWND{};
}

} // namespace

ATOM RegisterClass(const WNDCLASS* windowClass)
{
    WindowSystem* system = WindowSystem::Current();
    if (!system || !windowClass)
        return 0;
    // A refused registration comes back as null and is reported as atom 0.
    velmora::WindowClass* registered = system->Classes().Register(*windowClass);
    return registered ? registered->atom : 0;
}

BOOL UnregisterClass(const char* className, HINSTANCE instance)
{
    WindowSystem* system = WindowSystem::Current();
    return system && className && system->Classes().Unregister(className, instance) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* windowClass)
{
    WindowSystem* system = WindowSystem::Current();
    velmora::WindowClass* found = system && className ? system->Classes().Find(className, instance) : nullptr;
    if (!found || !windowClass)
        return FALSE;
    windowClass->style = found->style;
    windowClass->lpfnWndProc = found->procedure;
    windowClass->cbClsExtra = found->classExtraBytes;
    windowClass->cbWndExtra = found->windowExtraBytes;
    windowClass->hInstance = found->instance;
    windowClass->hIcon = found->icon;
    windowClass->hCursor = found->cursor;
    windowClass->hbrBackground = found->background;
    // Both names point into the class record's own strings, so the caller may use them only while
    // that class stays registered. A class without a menu name gives null rather than an empty
    // string.
    windowClass->lpszMenuName = found->menuName.empty() ? nullptr : found->menuName.c_str();
    windowClass->lpszClassName = found->name.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, char* buffer, int bufferSize)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    // The name comes from the class record, so it is spelled as it was registered. A window with
    // no class attached answers 0.
    return window && window->windowClass ? CopyText(window->windowClass->name, buffer, bufferSize) : 0;
}

HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, void* param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param)
{
    WindowSystem* system = WindowSystem::Current();
    return system ? system->Lifecycle().Create(exStyle, className, windowName, style, x, y, width, height, parent,
                                               menuOrId, instance, param)
                  : HWND{};
}

BOOL DestroyWindow(HWND hwnd)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    return window && WindowSystem::Current()->Lifecycle().Destroy(window) ? TRUE : FALSE;
}

BOOL IsWindow(HWND hwnd)
{
    return WindowSystem::FindCurrent(hwnd) ? TRUE : FALSE;
}

// The result is the window's earlier visibility, not success: showing a hidden window gives FALSE,
// and hiding a visible one gives TRUE.
BOOL ShowWindow(HWND hwnd, int command)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    return window && WindowSystem::Current()->Placement().Show(window, command) ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    return window && WindowSystem::Current()->Placement().SetPosition(window, insertAfter, x, y, width, height, flags)
               ? TRUE
               : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // SWP_NOZORDER makes HWND_TOP a mere placeholder here, so a move changes neither the stacking
    // nor the active window.
    return SetWindowPos(hwnd, HWND_TOP, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd)
{
    // Activation is not suppressed, so raising a visible top-level window may also activate it.
    // SetPosition adds SWP_NOACTIVATE itself for child windows.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    if (!window)
        return FALSE;
    WindowSystem& system = *WindowSystem::Current();
    // Holds the Window object while its handlers run, so that freed can still be read after one of
    // them destroys the window.
    velmora::WindowUse use(system.Stack(), window);
    bool wasDisabled = (window->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        // The style changes before WM_ENABLE goes out, so a handler that calls IsWindowEnabled
        // sees the new state.
        window->style &= ~WS_DISABLED;
        system.Messages().Send(window, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // WM_CANCELMODE goes out while the window is still enabled, letting it end a capture or
        // other mode first. Its handler may destroy the window, and then nothing more is changed.
        system.Messages().Send(window, WM_CANCELMODE, 0, 0);
        if (window->freed)
            return FALSE;
        window->style |= WS_DISABLED;
        system.Manager().Disabled(window);
        system.Messages().Send(window, WM_ENABLE, FALSE, 0);
    }
    // Reports the state before the call: disabling an enabled window gives FALSE, and disabling it
    // again gives TRUE without sending a message.
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    return window && WindowSystem::Current()->Stack().IsVisible(window) ? TRUE : FALSE;
}

// Windows have no minimised state here, so the handle does not matter.
BOOL IsIconic(HWND)
{
    return FALSE;
}

BOOL IsZoomed(HWND)
{
    return FALSE;
}

HWND GetParent(HWND hwnd)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    if (!window || window == WindowSystem::Current()->Stack().Desktop())
        return HWND{};
    // As on Windows, a top-level window's "parent" is its owner.
    return window->IsChild() ? HandleOf(window->parent) : window->owner;
}

HWND SetParent(HWND child, HWND newParent)
{
    velmora::Window* window = WindowSystem::FindCurrent(child);
    WindowSystem* system = WindowSystem::Current();
    // The window test comes first and covers a missing system too, because FindCurrent finds
    // nothing without one.
    if (!window || window == system->Stack().Desktop())
        return HWND{};
    // A null new parent means the desktop, which makes the window top-level in the tree.
    velmora::Window* parent = newParent == HWND{} ? system->Stack().Desktop() : WindowSystem::FindCurrent(newParent);
    // Linking a window under itself or under one of its own descendants would close a loop in the
    // tree, and walks up or down it would not end.
    if (!parent || parent == window || system->Stack().IsDescendant(window, parent))
        return HWND{};
    // Read before the relink replaces it. For a window directly under the desktop this is the
    // desktop's handle, whereas GetParent would give the owner or null.
    HWND previous = HandleOf(window->parent);
    bool visible = (window->style & WS_VISIBLE) != 0;
    // Hiding first lets the old place be repainted while the window still belongs there. SW_SHOWNA
    // then shows it under the new parent without activating it.
    if (visible)
        system->Placement().Show(window, SW_HIDE);
    system->Stack().Link(window, parent, HWND_TOP);
    if (visible)
        system->Placement().Show(window, SW_SHOWNA);
    return previous;
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    velmora::Window* ancestor = WindowSystem::FindCurrent(parent);
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    if (!ancestor || !window)
        return FALSE;
    // The climb goes on only through windows that are children themselves, so it ends at a popup
    // or other top-level window. A window does not count as its own child.
    for (velmora::Window* step = window; step && step->IsChild(); step = step->parent)
        if (step->parent == ancestor)
            return TRUE;
    return FALSE;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    if (!window)
        return HWND{};
    if (relation == GW_OWNER)
        return window->owner;
    // Child lists run from the top of the stacking order to the bottom, so the front entry is the
    // topmost child.
    if (relation == GW_CHILD)
        return window->children.empty() ? HWND{} : window->children.front()->handle;
    if (!window->parent)
        return HWND{};
    const auto& siblings = window->parent->children;
    // With siblings A, B, C and the search at B, GW_HWNDNEXT gives C and GW_HWNDPREV gives A. Next
    // after C and previous before A give the null handle.
    auto at = std::find(siblings.begin(), siblings.end(), window);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front()->handle;
    case GW_HWNDLAST:
        return siblings.back()->handle;
    case GW_HWNDNEXT:
        return at + 1 < siblings.end() ? (*(at + 1))->handle : HWND{};
    case GW_HWNDPREV:
        return at > siblings.begin() ? (*(at - 1))->handle : HWND{};
    default:
        return HWND{};
    }
}

HWND GetTopWindow(HWND hwnd)
{
    WindowSystem* system = WindowSystem::Current();
    // A null handle stands for the desktop. When no system runs, the other branch is taken and
    // finds nothing.
    velmora::Window* window = hwnd == HWND{} && system ? system->Stack().Desktop() : WindowSystem::FindCurrent(hwnd);
    return window && !window->children.empty() ? window->children.front()->handle : HWND{};
}

HWND GetNextWindow(HWND hwnd, UINT relation)
{
    // Restricts GetWindow to the two sibling steps, so GW_CHILD or GW_OWNER passed here gives the
    // null handle.
    return relation == GW_HWNDNEXT || relation == GW_HWNDPREV ? GetWindow(hwnd, relation) : HWND{};
}

HWND GetDesktopWindow()
{
    WindowSystem* system = WindowSystem::Current();
    return system ? system->Stack().Desktop()->handle : HWND{};
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam)
{
    WindowSystem* system = WindowSystem::Current();
    if (!system || !callback)
        return FALSE;
    std::vector<HWND> handles;
    for (velmora::Window* window : system->Stack().TopLevelWindows())
        handles.push_back(window->handle);
    // Windows destroyed by an earlier callback are skipped, and windows created meanwhile are not
    // visited. FALSE means that a callback stopped the walk; having nothing to visit still gives
    // TRUE.
    for (HWND handle : handles)
        if (WindowSystem::FindCurrent(handle) && !callback(handle, lParam))
            return FALSE;
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam)
{
    velmora::Window* window = WindowSystem::FindCurrent(parent);
    if (!window || !callback)
        return FALSE;
    // Every descendant, each followed by its own children, as Windows enumerates them.
    std::vector<HWND> handles;
    // A stack filled in reverse yields top-down order. If A has the child A1 and is followed by B,
    // the stack starts as B, A; A is taken, A1 is pushed, and the order becomes A, A1, B.
    std::vector<velmora::Window*> pending(window->children.rbegin(), window->children.rend());
    while (!pending.empty()) {
        velmora::Window* next = pending.back();
        pending.pop_back();
        handles.push_back(next->handle);
        pending.insert(pending.end(), next->children.rbegin(), next->children.rend());
    }
    for (HWND handle : handles)
        if (WindowSystem::FindCurrent(handle) && !callback(handle, lParam))
            return FALSE;
    return TRUE;
}

// Works like EnumWindows but collects only top-level windows of the given task. A task without
// windows gives TRUE, and no callback is made.
BOOL EnumTaskWindows(HTASK task, WNDENUMPROC callback, LPARAM lParam)
{
    WindowSystem* system = WindowSystem::Current();
    if (!system || !callback)
        return FALSE;
    std::vector<HWND> handles;
    for (velmora::Window* window : system->Stack().TopLevelWindows())
        if (window->task == task)
            handles.push_back(window->handle);
    for (HWND handle : handles)
        if (WindowSystem::FindCurrent(handle) && !callback(handle, lParam))
            return FALSE;
    return TRUE;
}

HWND FindWindow(const char* className, const char* windowName)
{
    WindowSystem* system = WindowSystem::Current();
    if (!system)
        return HWND{};
    // A null class name matches any window, even one without a class. Class names are compared
    // without regard to ASCII case, but the title below must match exactly.
    auto sameClass = [&](const velmora::Window* window) {
        if (!className)
            return true;
        if (!window->windowClass)
            return false;
        return velmora::EqualsIgnoringAsciiCase(window->windowClass->name, className);
    };
    // The first match in stack order wins. Titles are compared with the stored text, so no
    // WM_GETTEXT is sent to the windows searched.
    for (velmora::Window* window : system->Stack().TopLevelWindows())
        if (sameClass(window) && (!windowName || window->text == windowName))
            return window->handle;
    return HWND{};
}

HTASK GetWindowTask(HWND hwnd)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    return window ? window->task : HTASK{};
}

int GetWindowText(HWND hwnd, char* buffer, int bufferSize)
{
    if (!buffer || bufferSize <= 0 || !WindowSystem::FindCurrent(hwnd))
        return 0;
    // The window's procedure supplies the text and the count, so a control can answer with its own
    // content. The size passed on is capped: a buffer of 100000 bytes is announced as 65535.
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::min(bufferSize, 0xFFFF)),
                                        reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    return WindowSystem::FindCurrent(hwnd) ? static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

BOOL SetWindowText(HWND hwnd, const char* text)
{
    // A null text is sent as an empty string, so handlers of WM_SETTEXT receive a valid pointer
    // from this call.
    return WindowSystem::FindCurrent(hwnd) &&
                   SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""))
               ? TRUE
               : FALSE;
}

// A window's stored rectangle is relative to its parent's client area; ScreenRect converts it to
// screen coordinates.
BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    if (!window || !rect)
        return FALSE;
    *rect = WindowSystem::Current()->Stack().ScreenRect(window);
    return TRUE;
}

// The client rectangle is stored in the same coordinates as the window rectangle and moved to the
// origin here: 4, 23, 204, 123 is returned as 0, 0, 200, 100.
BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    if (!window || !rect)
        return FALSE;
    *rect = {0, 0, window->clientRect.right - window->clientRect.left,
             window->clientRect.bottom - window->clientRect.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    if (!window || !point)
        return FALSE;
    // With the client origin at (100, 50), the client point (5, 5) becomes (105, 55).
    // ScreenToClient subtracts the same origin.
    POINT origin = WindowSystem::Current()->Stack().ClientOrigin(window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    if (!window || !point)
        return FALSE;
    POINT origin = WindowSystem::Current()->Stack().ClientOrigin(window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    WindowSystem* system = WindowSystem::Current();
    if (!system || !points)
        return;
    // A null handle means screen coordinates, taken from the desktop. If either handle is dead,
    // the points stay as they were.
    velmora::Window* source = from == HWND{} ? system->Stack().Desktop() : WindowSystem::FindCurrent(from);
    velmora::Window* target = to == HWND{} ? system->Stack().Desktop() : WindowSystem::FindCurrent(to);
    if (!source || !target)
        return;
    // Both origins are in screen coordinates, so their difference converts directly: from (100,
    // 50) to (30, 20), the point (5, 5) becomes (75, 35).
    POINT sourceOrigin = system->Stack().ClientOrigin(source);
    POINT targetOrigin = system->Stack().ClientOrigin(target);
    for (UINT index = 0; index < count; ++index) {
        points[index].x += sourceOrigin.x - targetOrigin.x;
        points[index].y += sourceOrigin.y - targetOrigin.y;
    }
}

HWND WindowFromPoint(POINT point)
{
    WindowSystem* system = WindowSystem::Current();
    return system ? HandleOf(system->Manager().HitTest(point).first) : HWND{};
}

HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    velmora::Window* window = WindowSystem::FindCurrent(parent);
    if (!window)
        return HWND{};
    // The point is in the parent's client coordinates, which are also those of the children's
    // rectangles, so no conversion is needed. Only direct children are tried, topmost first.
    RECT client{0, 0, window->clientRect.right - window->clientRect.left,
                window->clientRect.bottom - window->clientRect.top};
    if (!PtInRect(&client, point))
        return HWND{};
    // Hidden and disabled children count here, unlike in WindowFromPoint.
    for (velmora::Window* child : window->children)
        if (PtInRect(&child->rect, point))
            return child->handle;
    // The point lies in the client area but on no child, so the parent itself is the answer;
    // outside the client area it was null.
    return parent;
}

} // namespace win
