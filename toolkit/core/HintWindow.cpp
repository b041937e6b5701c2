// The standard hint window.
#include "toolkit/core/HintWindow.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/Application.h"

namespace velmora {

THintWindow::THintWindow(TComponent* owner) : TWinControl(owner)
{
    SetVisible(false);
    SetFont(TFont("MS Sans Serif", -11, false, win::SystemColorValue(win::COLOR_WINDOWTEXT)));
    if (Application)
        SetColor(Application->HintColor());
}

const ComponentClass& THintWindow::StaticClass()
{
    static const ComponentClass hintClass{"THintWindow", [](TComponent* owner) { return new THintWindow(owner); }};
    return hintClass;
}

const ComponentClass& THintWindow::Class() const
{
    return StaticClass();
}

// A disabled popup takes no mouse or keyboard input. CS_SAVEBITS lets the system restore the
// screen under the hint when it goes, sparing the windows below a repaint.
void THintWindow::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    params.Style = win::WS_POPUP | win::WS_BORDER | win::WS_DISABLED;
    params.WndParent = win::HWND{};
    params.ClassStyle |= win::CS_SAVEBITS;
}

void THintWindow::Paint(TCanvas& canvas)
{
    win::RECT rect = ClientRect();
    win::InflateRect(&rect, -2, -2);
    canvas.SelectFont();
    // The wrapping flags must match those in SizeFor, or the lines would break differently from
    // how they were measured. DT_NOPREFIX shows "&" as it is.
    win::DrawText(canvas.Handle(), Caption(), &rect, win::DT_LEFT | win::DT_NOPREFIX | win::DT_WORDBREAK);
}

win::SIZE THintWindow::SizeFor(std::string_view text)
{
    TCanvas& canvas = Canvas();
    canvas.SelectFont();
    // Text wraps at a third of the screen, 213 pixels on a screen 640 wide; DT_CALCRECT then
    // narrows the rectangle to the widest line.
    win::RECT rect{0, 0, win::GetSystemMetrics(win::SM_CXSCREEN) / 3, 0};
    win::DrawText(canvas.Handle(), text, &rect, win::DT_CALCRECT | win::DT_LEFT | win::DT_NOPREFIX | win::DT_WORDBREAK);
    // The 6 extra pixels across are the two border lines and Paint's inset of 2 on each side, so
    // text 100 wide gets a window of 106 and is drawn in exactly 100.
    return {rect.right + 6, rect.bottom + 4};
}

void THintWindow::SizeToText()
{
    win::SIZE size = SizeFor(Caption());
    SetBounds(Left(), Top(), size.cx, size.cy);
}

void THintWindow::ActivateHint(win::RECT rect, std::string_view text)
{
    SetCaption(text);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    int screenWidth = win::GetSystemMetrics(win::SM_CXSCREEN);
    int screenHeight = win::GetSystemMetrics(win::SM_CYSCREEN);
    // At 640 pixels, a hint 100 wide at 600 moves to 540. The left edge is checked last, so a hint
    // wider than the screen starts at 0 and loses its end, not its beginning.
    if (rect.left + width > screenWidth)
        rect.left = screenWidth - width;
    if (rect.left < 0)
        rect.left = 0;
    if (rect.top + height > screenHeight)
        rect.top = screenHeight - height;
    if (rect.top < 0)
        rect.top = 0;
    SetBounds(rect.left, rect.top, width, height);
    // Shows the hint above other windows without taking the activation from the one in use.
    win::SetWindowPos(Handle(), win::HWND_TOPMOST, rect.left, rect.top, width, height,
                      win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE);
    // A hint already showing at the same place and size would otherwise keep its old text.
    win::InvalidateRect(Handle(), nullptr, win::TRUE);
}

bool THintWindow::IsHintMsg(const win::MSG& message)
{
    if (message.message >= win::WM_KEYFIRST && message.message <= win::WM_KEYLAST)
        return true;
    if (message.message == win::WM_COMMAND)
        return true;
    // Strictly greater, so plain mouse movement does not count, while buttons do.
    return message.message > win::WM_MOUSEMOVE && message.message <= win::WM_MOUSELAST;
}

void THintWindow::WndProc(TMessage& message)
{
    if (message.Msg == CM_TEXTCHANGED) {
        SizeToText();
        return;
    }
    TWinControl::WndProc(message);
}

} // namespace velmora
