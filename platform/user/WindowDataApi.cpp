// The Windows functions on a window's own data: styles, identifier, procedure, extra
// bytes and a pointer-sized value for the program (GWLP_USERDATA). A procedure or a
// pointer does not fit in a LONG here, so GWL_WNDPROC reads as 0 through GetWindowLong;
// GetWindowLongPtr and SetWindowLongPtr carry them whole.
#include "platform/user/WindowSystem.h"

#include <cstring>

namespace win {
namespace {

// Reads and writes a window's own data by index. Named indexes go to fields of the Window, and
// other indexes are byte offsets into its extra bytes, checked by ExtraFits before any copy.
// Setters call the matching getter before they store, so that they can return the old value, and
// the pointer-sized pair passes whatever it does not handle to the LONG pair. The lookup treats
// the desktop as not found, which keeps its data out of reach here; CallWindowProc asks the stack
// directly and so accepts it.
velmora::Window* Find(HWND hwnd)
{
    velmora::WindowSystem* system = velmora::WindowSystem::Current();
    velmora::Window* window = system ? system->Stack().Find(hwnd) : nullptr;
    return window == (system ? system->Stack().Desktop() : nullptr) ? nullptr : window;
}

template <typename Value>
bool ExtraFits(const velmora::Window& window, int index)
{
    // The sign is tested before the cast, which would turn a negative index into a huge offset.
    // With 8 extra bytes, a 4-byte value fits at 4 (4 + 4 = 8) but not at 5.
    return index >= 0 && static_cast<std::size_t>(index) + sizeof(Value) <= window.extraBytes.size();
}

template <typename Value>
Value ReadExtra(const velmora::Window& window, int index)
{
    Value value{};
    // Copied bytewise because an offset need not be aligned for the type. The caller must have
    // passed ExtraFits first, as nothing is checked here.
    std::memcpy(&value, window.extraBytes.data() + index, sizeof value);
    return value;
}

template <typename Value>
Value WriteExtra(velmora::Window& window, int index, Value value)
{
    Value previous = ReadExtra<Value>(window, index);
    std::memcpy(window.extraBytes.data() + index, &value, sizeof value);
    return previous;
}

} // namespace

LONG GetWindowLong(HWND hwnd, int index)
{
    velmora::Window* window = Find(hwnd);
    if (!window)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window->exStyle);
    default:
        // An index that is neither named nor within the extra bytes reads as 0, which a caller
        // cannot tell from a stored 0.
        return ExtraFits<LONG>(*window, index) ? ReadExtra<LONG>(*window, index) : 0;
    }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    velmora::Window* window = Find(hwnd);
    if (!window)
        return 0;
    LONG previous = GetWindowLong(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        // Stores the bits and nothing else. For a frame style to take effect, the caller follows
        // with SetWindowPos and SWP_FRAMECHANGED, which recalculates the client area.
        window->style = static_cast<DWORD>(value);
        return previous;
    case GWL_EXSTYLE:
        window->exStyle = static_cast<DWORD>(value);
        return previous;
    default:
        return ExtraFits<LONG>(*window, index) ? WriteExtra<LONG>(*window, index, value) : 0;
    }
}

WORD GetWindowWord(HWND hwnd, int index)
{
    velmora::Window* window = Find(hwnd);
    if (!window)
        return 0;
    switch (index) {
    case GWW_ID:
        return static_cast<WORD>(window->id);
    case GWW_HINSTANCE:
        return static_cast<WORD>(window->instance);
    case GWW_HWNDPARENT:
        // GetParent decides what this means: the parent of a child window, but the owner of a
        // top-level one.
        return static_cast<WORD>(GetParent(hwnd));
    default:
        return ExtraFits<WORD>(*window, index) ? ReadExtra<WORD>(*window, index) : 0;
    }
}

WORD SetWindowWord(HWND hwnd, int index, WORD value)
{
    velmora::Window* window = Find(hwnd);
    if (!window)
        return 0;
    WORD previous = GetWindowWord(hwnd, index);
    switch (index) {
    case GWW_ID:
        window->id = value;
        return previous;
    case GWW_HINSTANCE:
        window->instance = HINSTANCE{value};
        return previous;
    case GWW_HWNDPARENT:
        return 0; // changing the owner this way is not supported
    default:
        return ExtraFits<WORD>(*window, index) ? WriteExtra<WORD>(*window, index, value) : 0;
    }
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    velmora::Window* window = Find(hwnd);
    if (!window)
        return 0;
    if (index == GWLP_WNDPROC)
        return reinterpret_cast<LONG_PTR>(window->procedure);
    if (index == GWLP_USERDATA)
        return window->userData;
    // Remaining indexes are read as a LONG and widened, so styles and extra bytes give the same
    // value through either function.
    return GetWindowLong(hwnd, index);
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    velmora::Window* window = Find(hwnd);
    if (!window)
        return 0;
    LONG_PTR previous = GetWindowLongPtr(hwnd, index);
    if (index == GWLP_WNDPROC) {
        // A zero procedure is refused: the present one stays in place and the result is 0.
        if (value != 0)
            window->procedure = reinterpret_cast<WNDPROC>(value);
        return value != 0 ? previous : 0;
    }
    if (index == GWLP_USERDATA) {
        window->userData = value;
        return previous;
    }
    return SetWindowLong(hwnd, index, static_cast<LONG>(value));
}

int GetDlgCtrlID(HWND hwnd)
{
    velmora::Window* window = Find(hwnd);
    // Only a child window has a control identifier, so a top-level window answers 0.
    return window && window->IsChild() ? static_cast<int>(window->id) : 0;
}

HWND GetDlgItem(HWND parent, int id)
{
    velmora::Window* window = Find(parent);
    if (!window)
        return HWND{};
    // Searches direct children only, from the top of the stack. When two share an identifier, the
    // upper one is returned.
    for (velmora::Window* child : window->children)
        if (static_cast<int>(child->id) == id)
            return child->handle;
    return HWND{};
}

LRESULT CallWindowProc(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    velmora::WindowSystem* system = velmora::WindowSystem::Current();
    if (!procedure)
        return 0;
    // A handle without a window still reaches the procedure, only without the hold below.
    velmora::Window* window = system ? system->Stack().Find(hwnd) : nullptr;
    if (!window)
        return procedure(hwnd, message, wParam, lParam);
    // Keeps the Window object until the procedure returns, even if the procedure destroys the
    // window.
    velmora::WindowUse use(system->Stack(), window);
    return procedure(hwnd, message, wParam, lParam);
}

} // namespace win
