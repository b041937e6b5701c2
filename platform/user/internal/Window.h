// One window as the window system keeps it: identity, styles, place in the tree, text,
// geometry and painting state. The pieces of the window system (stack, manager,
// compositor) work on these records; programs only ever see the handle.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Region.h"
#include "platform/user/WinUser.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

struct WindowClass;

// The screen beneath a window of a CS_SAVEBITS class, saved when it was shown. Parts that
// windows beneath have invalidated since are stale and are repainted instead of restored.
struct SavedBits {
    win::RECT rect{};
    Bitmap pixels;
    Region stale;
};

struct Window {
    win::HWND handle{};
    WindowClass* windowClass = nullptr;
    win::DWORD style = 0;
    win::DWORD exStyle = 0;
    Window* parent = nullptr;      // the desktop for a top-level window
    win::HWND owner{};             // top-level windows only
    std::vector<Window*> children; // in z-order, top first
    std::string text;
    win::RECT rect{};       // window rectangle, in the parent's client coordinates
    win::RECT clientRect{}; // client rectangle, in the same coordinates
    win::WNDPROC procedure = nullptr;
    win::UINT id = 0;  // the child identifier (or the menu of a top-level window)
    win::HTASK task{}; // null for the desktop, which serves every task
    win::HINSTANCE instance{};
    std::vector<std::uint8_t> extraBytes;
    win::LONG_PTR userData = 0;

    Region updateRegion; // client coordinates
    bool eraseNeeded = false;
    bool frameNeeded = false;
    bool eraseRefused = false; // WM_ERASEBKGND answered 0: BeginPaint reports fErase
    bool painted = false;      // BeginPaint or ValidateRect ran for the WM_PAINT under way
    bool activeFrame = false;  // the caption shows the active colours
    std::unique_ptr<SavedBits> savedBits;

    bool destroying = false; // DestroyWindow has begun
    bool freed = false;      // the handle is gone; the record waits for busy to reach 0
    int busy = 0;            // calls into the window under way
    bool NeedsPaint() const { return frameNeeded || !updateRegion.IsEmpty(); }
    // Nothing is left to paint, frame and client alike.
    void ValidateAll()
    {
        painted = true;
        updateRegion.Clear();
        frameNeeded = false;
        eraseNeeded = false;
    }
    // Around WM_PAINT: a procedure that answers it without painting would be sent it for ever.
    void StartPaintMessage() { painted = false; }
    void FinishPaintMessage()
    {
        if (!painted)
            ValidateAll();
    }
    bool IsChild() const { return (style & win::WS_CHILD) != 0; }
};

} // namespace velmora
