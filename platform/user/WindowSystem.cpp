// The window system's start and end, its input entry points and the desktop window.
#include "platform/user/WindowSystem.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {
namespace {

// Brings one window system up and down, and keeps the pointer through which the rest of the
// platform finds it. The constructor builds the pieces, gives the desktop window its class and
// procedure, and only then publishes itself here; the destructor clears the pointer as its last
// step. In between, injected input is clamped to the screen, stamped with the tick count and
// handed to the input queue, whose answer goes back to the caller. Brushes for system colours are
// made on demand and kept until the colour changes or the session ends.
WindowSystem* current = nullptr;

constexpr const char* DesktopClassName = "#32769";

// Handles what makes the desktop differ from other windows and leaves the rest to DefWindowProc.
win::LRESULT DesktopProcedure(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    switch (message) {
    case win::WM_ERASEBKGND: {
        win::RECT screen{0, 0, win::GetSystemMetrics(win::SM_CXSCREEN), win::GetSystemMetrics(win::SM_CYSCREEN)};
        // The colour is read at each erase, so a changed background colour shows at the next one
        // without a brush to keep in step. Returning 1 tells the sender that the background is
        // done.
        win::HBRUSH brush = win::CreateSolidBrush(win::GetSysColor(win::COLOR_BACKGROUND));
        win::FillRect(static_cast<win::HDC>(wParam), &screen, brush);
        win::DeleteObject(brush);
        return 1;
    }
    // The desktop has no caption or border, so every point counts as client area.
    case win::WM_NCHITTEST:
        return win::HTCLIENT;
    case win::WM_CLOSE:
        return 0; // the desktop cannot be closed
    default:
        return win::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Only one window system runs at a time: a second is refused before anything is built.
Display& OnlyOne(Display& display)
{
    // Called from the first member initializer, so the throw comes before any other member exists.
    // The destructor does not run for the refused object, and current keeps pointing at the
    // running one.
    if (current)
        throw std::logic_error("a window system is already running");
    return display;
}

// Works on the registry it is given, because current is still null while the members are being
// built.
WindowClass* RegisterDesktopClass(ClassRegistry& classes)
{
    win::WNDCLASS desktopClass{};
    desktopClass.lpfnWndProc = DesktopProcedure;
    desktopClass.hCursor = win::LoadCursor(win::HINSTANCE{}, win::IDC_ARROW);
    desktopClass.lpszClassName = DesktopClassName;
    return classes.Register(desktopClass);
}

// The caption font is made at the start, so that a missing font stops the session there
// with the package to install, rather than at the first caption drawn.
win::HFONT MakeCaptionFont()
{
    // A negative height asks for the height of the characters without internal leading: 8 points
    // at 96 dots an inch is 8 * 96 / 72 = 10.67, rounded to 11.
    return win::CreateFont(-11, 0, 0, 0, win::FW_BOLD, 0, 0, 0, win::ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
}

} // namespace

// Members are initialized in the order the class declares them, whatever the order of this list,
// so a new piece must be declared after those it takes. The lambdas capture this and look up
// placement_ and caret_ only when called.
WindowSystem::WindowSystem(velmora::Display& display, int screenWidth, int screenHeight)
    : display_(OnlyOne(display)),
      clockScope_(display.SessionClock()),
      stack_(screenWidth, screenHeight),
      desktopClass_(RegisterDesktopClass(classes_)),
      messenger_(stack_, hooks_, input_, queues_),
      manager_(stack_, messenger_, [this](Window* window) { placement_.BringToTop(window); }),
      compositor_(stack_, messenger_,
                  {[this](Window* window) { caret_.HideForPaint(window); },
                   [this](Window* window) { caret_.ShowAfterPaint(window); }},
                  screenWidth, screenHeight),
      caret_(display.SessionClock(), stack_, compositor_),
      placement_(stack_, messenger_, manager_, compositor_),
      lifecycle_(stack_, classes_, messenger_, manager_, placement_, caret_, timers_, queues_),
      pump_({.display = display,
             .endRequested = endRequested_,
             .stack = stack_,
             .input = input_,
             .queues = queues_,
             .timers = timers_,
             .hooks = hooks_,
             .messages = messenger_,
             .manager = manager_,
             .compositor = compositor_,
             .caret = caret_,
             .parameters = parameters_}),
      moveLoop_(stack_, manager_, placement_, pump_, messenger_),
      captionFont_(MakeCaptionFont()),
      systemMenu_(classes_, {.stack = stack_,
                             .manager = manager_,
                             .placement = placement_,
                             .lifecycle = lifecycle_,
                             .pump = pump_,
                             .messages = messenger_,
                             .compositor = compositor_,
                             .parameters = parameters_,
                             .font = captionFont_})
{
    // The stack already holds the desktop window, but without a class or procedure; both are set
    // before current makes the window reachable.
    Window* desktopWindow = stack_.Desktop();
    desktopWindow->windowClass = desktopClass_;
    desktopWindow->procedure = DesktopProcedure;
    current = this;
    parameters_.Load();
    // Nothing is drawn yet: the whole desktop is marked for painting, background included.
    compositor_.InvalidateClient(desktopWindow, true);
}

// The body runs while all members still exist, and current stays set until its end, so code called
// during these steps can still find the system.
WindowSystem::~WindowSystem()
{
    caret_.Destroy();
    stack_.FreeAll();
    hooks_.RemoveAll();
    timers_.Clear();
    // Empty if no system brush was ever asked for; otherwise colours never requested still hold a
    // null handle.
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

// Returns a cached brush, remade when the system colour has changed since it was created. Callers
// must not delete it, nor hold it across a colour change, since the next call for that index then
// deletes the old handle. An index outside the table gives a null brush.
win::HBRUSH WindowSystem::SystemColorBrush(int index)
{
    if (index < 0 || index >= win::SystemColorCount)
        return win::HBRUSH{};
    // Fills the table with null entries on the first call and changes nothing afterwards.
    colorBrushes_.resize(win::SystemColorCount);
    ColorBrush& entry = colorBrushes_[static_cast<std::size_t>(index)];
    win::COLORREF color = win::GetSysColor(index);
    if (entry.brush == win::HBRUSH{} || entry.color != color) {
        if (entry.brush != win::HBRUSH{})
            win::DeleteObject(entry.brush);
        entry.brush = win::CreateSolidBrush(color);
        entry.color = color;
    }
    return entry.brush;
}

// On a 640 by 480 screen, (700, -5) becomes (639, 0). The inner max keeps the upper bound from
// dropping to -1 on an empty screen, since std::clamp requires the low bound not to exceed the
// high one.
win::POINT WindowSystem::ClampToScreen(int x, int y) const
{
    return {std::clamp(x, 0, std::max(0, stack_.Width() - 1)), std::clamp(y, 0, std::max(0, stack_.Height() - 1))};
}

bool WindowSystem::InjectMouseMove(int x, int y)
{
    return input_.MouseMove(ClampToScreen(x, y), win::GetTickCount());
}

// The button event carries its own clamped position and does not rely on an earlier move.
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
