// The one window procedure's other half: each common message translated once into a
// typed call of the control (Paint, MouseDown, KeyDown, ...), painting with the graphic
// children, and the defaults of the typed calls.
#include "toolkit/core/WinControl.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"
#include "toolkit/core/GraphicControl.h"

namespace velmora {
namespace {

win::UINT DescribeMessage()
{
    // The number is registered once, at the first call. RegisterWindowMessage returns 0 when it
    // fails.
    static const win::UINT message = win::RegisterWindowMessage(DescribeWindowMessageName);
    return message;
}

TMouseButton ButtonOf(win::UINT message)
{
    switch (message) {
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONUP:
    case win::WM_RBUTTONDBLCLK:
        return TMouseButton::mbRight;
    case win::WM_MBUTTONDOWN:
    case win::WM_MBUTTONUP:
    case win::WM_MBUTTONDBLCLK:
        return TMouseButton::mbMiddle;
    // The left button's messages land here.
    default:
        return TMouseButton::mbLeft;
    }
}

// Ends a paint, or gives back a DC, also when a handler throws.
class PaintScope {
public:
    PaintScope(win::HWND hwnd, TCanvas& canvas) : hwnd_(hwnd), canvas_(canvas)
    {
        // The canvas draws on the paint DC from here until the scope ends, replacing a measuring
        // DC that Canvas() may have bound.
        canvas_.SetHandle(win::BeginPaint(hwnd_, &paint_));
    }
    ~PaintScope()
    {
        // The canvas lets go of the DC before EndPaint releases it. With an empty handle, the next
        // Canvas() call outside painting binds the measuring DC again.
        canvas_.SetHandle({});
        win::EndPaint(hwnd_, &paint_);
    }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

private:
    win::HWND hwnd_;
    TCanvas& canvas_;
    win::PAINTSTRUCT paint_{};
};

} // namespace

unsigned MouseShiftState(win::WPARAM wParam)
{
    unsigned shift = 0;
    if (wParam & win::MK_SHIFT)
        shift |= ssShift;
    if (wParam & win::MK_CONTROL)
        shift |= ssCtrl;
    if (wParam & win::MK_LBUTTON)
        shift |= ssLeft;
    if (wParam & win::MK_RBUTTON)
        shift |= ssRight;
    if (wParam & win::MK_MBUTTON)
        shift |= ssMiddle;
    // Alt has no flag in a mouse message's wParam, so it is read from the key state, where a
    // negative value means the key is down.
    if (win::GetKeyState(win::VK_MENU) < 0)
        shift |= ssAlt;
    return shift;
}

unsigned KeyboardShiftState()
{
    unsigned shift = 0;
    if (win::GetKeyState(win::VK_SHIFT) < 0)
        shift |= ssShift;
    if (win::GetKeyState(win::VK_CONTROL) < 0)
        shift |= ssCtrl;
    if (win::GetKeyState(win::VK_MENU) < 0)
        shift |= ssAlt;
    return shift;
}

void TWinControl::WndProc(TMessage& m)
{
    Dispatch(m);
}

void TWinControl::Dispatch(TMessage& m)
{
    // Split for every message, but it holds a position only in the mouse cases below.
    win::POINT point = win::MAKEPOINT(m.LParam);
    switch (m.Msg) {
    case win::WM_PAINT:
        PaintHandler();
        return;
    case win::WM_ERASEBKGND:
        // A result of 1 tells the window system that the background is done; with 0 it stays
        // marked for erasing, and BeginPaint reports that to the painter.
        m.Result = EraseBackground(static_cast<win::HDC>(m.WParam)) ? 1 : 0;
        return;
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
    case win::WM_MBUTTONDOWN:
        MouseDown(ButtonOf(m.Msg), MouseShiftState(m.WParam), point.x, point.y);
        return;
    case win::WM_LBUTTONUP:
    case win::WM_RBUTTONUP:
    case win::WM_MBUTTONUP:
        MouseUp(ButtonOf(m.Msg), MouseShiftState(m.WParam), point.x, point.y);
        return;
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDBLCLK:
    case win::WM_MBUTTONDBLCLK:
        DblClick(ButtonOf(m.Msg), MouseShiftState(m.WParam), point.x, point.y);
        return;
    case win::WM_MOUSEMOVE:
        MouseMove(MouseShiftState(m.WParam), point.x, point.y);
        return;
    case win::WM_KEYDOWN:
        // A key that the control did not use still gets its default handling.
        if (!KeyDown(m.WParam, KeyboardShiftState()))
            m.Result = win::DefWindowProc(handle_, m.Msg, m.WParam, m.LParam);
        return;
    case win::WM_KEYUP:
        KeyUp(m.WParam, KeyboardShiftState());
        return;
    case win::WM_CHAR:
        KeyPress(static_cast<char>(m.WParam));
        return;
    case win::WM_SETFOCUS:
        // The parents learn of the new focus before DoEnter runs, so its handler finds their state
        // up to date. This also covers focus changes that did not come through SetFocus.
        if (Parent())
            Parent()->ChildFocused(*this);
        DoEnter();
        return;
    case win::WM_KILLFOCUS:
        DoExit();
        return;
    default:
        break;
    }
    // The number is known only at run time and so cannot be a case label. The test for 0 keeps a
    // failed registration from matching WM_NULL, whose number is 0.
    if (m.Msg == DescribeMessage() && m.Msg != 0) {
        auto* details = reinterpret_cast<WindowDetails*>(m.LParam);
        // The sender's structure is filled in place. The name goes in first, so that Describe can
        // still replace it.
        details->name = Name();
        Describe(*details);
        m.Result = 1;
        return;
    }
    m.Result = win::DefWindowProc(handle_, m.Msg, m.WParam, m.LParam);
}

void TWinControl::PaintHandler()
{
    // The scope's destructor ends the paint on leaving, also when Paint throws.
    PaintScope scope(handle_, canvas_);
    canvas_.SetFont(Font());
    canvas_.SelectFont();
    win::SetBkMode(canvas_.Handle(), win::TRANSPARENT);
    Paint(canvas_);
    // Graphic children come after the control's own drawing and so appear over it.
    PaintControls(canvas_);
}

void TWinControl::Paint(TCanvas&) {}

bool TWinControl::EraseBackground(win::HDC dc)
{
    win::RECT client;
    win::GetClientRect(handle_, &client);
    FillColor(dc, client, Color());
    return true;
}

void TWinControl::PaintControls(TCanvas& canvas)
{
    win::HDC dc = canvas.Handle();
    for (TControl* child : controls_) {
        auto* graphic = dynamic_cast<TGraphicControl*>(child);
        if (!graphic || !graphic->Visible())
            continue;
        const win::RECT& bounds = graphic->BoundsRect();
        // Saving and restoring around each child undoes its clip and origin, so the next one
        // starts again from this control's coordinates.
        int saved = win::SaveDC(dc);
        // Clipping comes before the origin moves, because bounds are in this control's
        // coordinates. A label at (40, 20) of size 100 by 15 is clipped to (40, 20, 140, 35), and
        // then its own (0, 0) falls on (40, 20).
        win::IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
        win::OffsetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
        canvas.SetFont(graphic->Font());
        canvas.SelectFont();
        win::SetBkMode(dc, win::TRANSPARENT);
        graphic->Paint(canvas);
        win::RestoreDC(dc, saved);
    }
}

TCanvas& TWinControl::Canvas()
{
    if (canvas_.Handle() == win::HDC{}) {
        // Outside painting the canvas measures on a memory DC of its own.
        if (measuringDc_ == win::HDC{})
            measuringDc_ = win::CreateCompatibleDC(win::HDC{});
        canvas_.SetHandle(measuringDc_);
    }
    // The control's font may have changed since the canvas was last bound.
    if (!(canvas_.Font() == Font()))
        canvas_.SetFont(Font());
    return canvas_;
}

void TWinControl::MouseDown(TMouseButton, unsigned, int, int) {}
void TWinControl::MouseUp(TMouseButton, unsigned, int, int) {}
void TWinControl::MouseMove(unsigned, int, int) {}
void TWinControl::DblClick(TMouseButton, unsigned, int, int) {}
bool TWinControl::KeyDown(win::UINT, unsigned)
{
    // False makes Dispatch pass the key to the default procedure.
    return false;
}
void TWinControl::KeyUp(win::UINT, unsigned) {}
void TWinControl::KeyPress(char) {}
void TWinControl::DoEnter() {}
void TWinControl::DoExit() {}
void TWinControl::Describe(WindowDetails&) {}

} // namespace velmora
