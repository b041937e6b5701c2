// The window system's start and end, its input entry points and the desktop window.
#include "platform/user/WindowSystem.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/internal/SystemMenu.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {
namespace {

// Holds the single running window system, through which the API functions reach everything else.
// The constructor registers the desktop and menu classes, completes the desktop window and then
// publishes itself here; the destructor clears the pointer last, so windows being freed can still
// look the system up. Injected input is stamped with the current tick count and passed on, with
// mouse positions first held to the screen.
WindowSystem* current = nullptr;

constexpr const char* DesktopClassName = "#32769";
constexpr const char* MenuClassName = "#32768";

win::LRESULT DesktopProcedure(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    switch (message) {
    // For this message wParam carries the device context to fill. Returning 1 says that the
    // background is done.
    case win::WM_ERASEBKGND: {
        win::RECT screen{0, 0, win::GetSystemMetrics(win::SM_CXSCREEN), win::GetSystemMetrics(win::SM_CYSCREEN)};
        win::HBRUSH brush = win::CreateSolidBrush(win::GetSysColor(win::COLOR_BACKGROUND));
        win::FillRect(static_cast<win::HDC>(wParam), &screen, brush);
        win::DeleteObject(brush);
        return 1;
    }
    case win::WM_NCHITTEST:
        return win::HTCLIENT;
    case win::WM_CLOSE:
        return 0; // the desktop cannot be closed
    default:
        return win::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

WindowSystem::WindowSystem(Display& display, int screenWidth, int screenHeight)
    : display_(display),
      clockScope_(display.SessionClock()),
      stack_(screenWidth, screenHeight),
      messenger_(*this),
      pump_(*this),
      manager_(*this),
      compositor_(*this, screenWidth, screenHeight),
      placement_(*this),
      lifecycle_(*this),
      caret_(*this)
{
    // One system at a time: the API finds it through a single global pointer, so a second one is
    // refused.
    if (current)
        throw std::logic_error("a window system is already running");
    // The caption font is made now, so that a missing font stops the session at its
    // start with the package to install, rather than at the first caption drawn.
    captionFont_ = win::CreateFont(-11, 0, 0, 0, win::FW_BOLD, 0, 0, 0, win::ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    win::WNDCLASS desktopClass{};
    desktopClass.lpfnWndProc = DesktopProcedure;
    desktopClass.hCursor = win::LoadCursor(win::HINSTANCE{}, win::IDC_ARROW);
    desktopClass.lpszClassName = DesktopClassName;
    WindowClass* desktop = classes_.Register(desktopClass);
    win::WNDCLASS menuClass{};
    // CS_SAVEBITS asks for the pixels under a menu to be kept, so closing it can restore them
    // without repainting the windows below.
    menuClass.style = win::CS_SAVEBITS;
    menuClass.lpfnWndProc = SystemMenu::Procedure;
    menuClass.lpszClassName = MenuClassName;
    menuClass_ = classes_.Register(menuClass);
    // The stack already holds the desktop window, which does not come from Lifecycle().Create, so
    // its class and procedure are attached by hand.
    Window* desktopWindow = stack_.Desktop();
    desktopWindow->windowClass = desktop;
    desktopWindow->procedure = DesktopProcedure;
    // Set only once classes and desktop are ready, so an exception thrown earlier leaves no
    // pointer to a half-built system.
    current = this;
    parameters_.Load();
    compositor_.InvalidateClient(desktopWindow, true);
}

WindowSystem::~WindowSystem()
{
    caret_.Destroy();
    stack_.FreeAll();
    hooks_.RemoveAll();
    timers_.Clear();
    for (const ColorBrush& entry : colorBrushes_)
        if (entry.brush != win::HBRUSH{})
            win::DeleteObject(entry.brush);
    if (captionFont_ != win::HFONT{})
        win::DeleteObject(captionFont_);
    current = nullptr;
}

WindowSystem* WindowSystem::Current()
{
    return current;
}

Window* WindowSystem::FindCurrent(win::HWND hwnd)
{
    return current ? current->Stack().Find(hwnd) : nullptr;
}

win::HBRUSH WindowSystem::SystemColorBrush(int index)
{
    if (index < 0 || index >= win::SystemColorCount)
        return win::HBRUSH{};
    // Makes one slot per system colour on first use; later calls leave the size as it is.
    colorBrushes_.resize(win::SystemColorCount);
    ColorBrush& entry = colorBrushes_[static_cast<std::size_t>(index)];
    win::COLORREF color = win::GetSysColor(index);
    // A brush is kept until its colour changes and is then deleted and replaced. The system owns
    // it, so callers must not delete it and should ask again rather than keep the handle.
    if (entry.brush == win::HBRUSH{} || entry.color != color) {
        if (entry.brush != win::HBRUSH{})
            win::DeleteObject(entry.brush);
        entry.brush = win::CreateSolidBrush(color);
        entry.color = color;
    }
    return entry.brush;
}

win::POINT WindowSystem::ClampToScreen(int x, int y) const
{
    // On a screen 640 wide, x = 700 becomes 639 and -5 becomes 0. The inner max keeps the upper
    // bound from falling below 0, which std::clamp does not allow.
    return {std::clamp(x, 0, std::max(0, stack_.Width() - 1)), std::clamp(y, 0, std::max(0, stack_.Height() - 1))};
}

bool WindowSystem::InjectMouseMove(int x, int y)
{
    return input_.MouseMove(ClampToScreen(x, y), win::GetTickCount());
}

bool WindowSystem::InjectMouseButton(int x, int y, PointerButton button, bool down)
{
    return input_.Button(ClampToScreen(x, y), button, down, win::GetTickCount());
}

bool WindowSystem::InjectKey(win::UINT virtualKey, bool down)
{
    return input_.Key(virtualKey, down, win::GetTickCount());
}

bool WindowSystem::InjectCharacter(char character)
{
    return input_.Character(character, win::GetTickCount());
}

} // namespace velmora
