// The balloon hint window: creation, messages, sizing, placement and painting.
#include "Balloon/BalloonHintWindow.h"

#include "Balloon/BalloonHook.h"
#include "Balloon/BalloonPainting.h"
#include "Balloon/BalloonPlacement.h"
#include "platform/gdi/Gdi.h"
#include "toolkit/core/Application.h"

namespace velmora {
namespace {

// Through the toolkit's screen object once the toolkit has started; the window system's
// answer is the same.
win::SIZE ScreenSize()
{
    if (Screen)
        return win::SIZE{Screen->Width(), Screen->Height()};
    return win::SIZE{win::GetSystemMetrics(win::SM_CXSCREEN), win::GetSystemMetrics(win::SM_CYSCREEN)};
}

} // namespace

TBalloonHintWindow::~TBalloonHintWindow()
{
    if (HandleAllocated() && win::IsWindowVisible(ExistingHandle()))
        RemoveBalloonHook();
}

const ComponentClass& TBalloonHintWindow::StaticClass()
{
    static const ComponentClass balloonClass{"TBalloonHintWindow",
                                             [](TComponent* owner) { return new TBalloonHintWindow(owner); }};
    return balloonClass;
}

const ComponentClass& TBalloonHintWindow::Class() const
{
    return StaticClass();
}

void TBalloonHintWindow::CreateParams(TCreateParams& params)
{
    THintWindow::CreateParams(params);
    // No border: the client area is the whole window. The class keeps CS_SAVEBITS.
    params.Style = win::WS_POPUP | win::WS_DISABLED;
}

void TBalloonHintWindow::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case win::WM_ERASEBKGND:
        // The painting captures the unerased client area as the screen beneath.
        message.Result = 1;
        return;
    case CM_TEXTCHANGED:
        THintWindow::WndProc(message);
        SizeBalloon();
        return;
    case win::WM_SHOWWINDOW:
        THintWindow::WndProc(message);
        if (message.WParam == 0)
            RemoveBalloonHook();
        return;
    default:
        THintWindow::WndProc(message);
    }
}

void TBalloonHintWindow::SizeBalloon()
{
    TCanvas& canvas = Canvas();
    canvas.SelectFont();
    win::POINT pointer{};
    win::GetCursorPos(&pointer);
    const win::SIZE size = BalloonSize(MeasureWithDrawText(canvas.Handle(), Caption()), pointer, ScreenSize().cx,
                                       BalloonSettings.EffectiveMaxWidth, BalloonSettings.ShadowDepth);
    SetBounds(Left(), Top(), size.cx, size.cy);
}

void TBalloonHintWindow::ActivateHint(win::RECT, std::string_view text)
{
    SetCaption(text);
    SizeBalloon();
    win::POINT pointer{};
    win::GetCursorPos(&pointer);
    const win::RECT client = ClientRect();
    const BalloonPlacement placement =
        ChooseBalloonPlacement(win::SIZE{client.right, client.bottom}, pointer, ScreenSize(), BalloonSettings.Position);
    shownPosition_ = placement.shown;
    const win::RECT& rect = placement.rect;
    // The toolkit's record of the position follows the window, so that a later sizing
    // leaves the window where it is.
    SetBounds(rect.left, rect.top, Width(), Height());
    win::SetWindowPos(Handle(), win::HWND_TOPMOST, rect.left, rect.top, 0, 0,
                      win::SWP_NOSIZE | win::SWP_NOACTIVATE | win::SWP_SHOWWINDOW);
    ArmBalloonHook();
}

void TBalloonHintWindow::Paint(TCanvas& canvas)
{
    const win::RECT client = ClientRect();
    const TFont& font = canvas.Font();
    const win::ColorValue fill = Application ? Application->HintColor() : Color();
    PaintBalloonPicture(canvas.Handle(), client.right, client.bottom, CalcBalloonGeometry(*this), Caption(),
                        font.Handle(), win::ResolveColor(font.Color()), fill, BalloonSettings.ShadowDepth,
                        BalloonSettings.Shape);
}

BalloonGeometry CalcBalloonGeometry(const TBalloonHintWindow& window)
{
    const win::RECT client = window.ClientRect();
    return CalcBalloonGeometry(client.right, client.bottom, window.ShownPosition(), BalloonSettings.ShadowDepth);
}

} // namespace velmora
