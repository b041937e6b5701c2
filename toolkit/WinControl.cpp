// Windowed controls: their windows, the one window procedure of the toolkit, painting,
// focus and tab order.
#include "toolkit/WinControl.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/Application.h"
#include "toolkit/ControlPaint.h"
#include "toolkit/Form.h"
#include "toolkit/GraphicControl.h"
#include "toolkit/WindowClasses.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace velmora {
namespace {

std::unordered_map<win::HWND, TWinControl*>& WindowTable()
{
    static std::unordered_map<win::HWND, TWinControl*> windows;
    return windows;
}

win::UINT DescribeMessage()
{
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
    default:
        return TMouseButton::mbLeft;
    }
}

// Ends a paint, or gives back a DC, also when a handler throws.
class PaintScope {
public:
    PaintScope(win::HWND hwnd, TCanvas& canvas) : hwnd_(hwnd), canvas_(canvas)
    {
        canvas_.SetHandle(win::BeginPaint(hwnd_, &paint_));
    }
    ~PaintScope()
    {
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

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl()
{
    while (!controls_.empty())
        delete controls_.back();
    DestroyHandle();
    if (measuringDc_ != win::HDC{})
        win::DeleteDC(measuringDc_);
}

const PropertyList& TWinControl::PublishedProperties() const
{
    static const PropertyList list = TControl::PublishedProperties().With({
        Write<TWinControl, bool>("TabStop", &TWinControl::SetTabStop),
    });
    return list;
}

win::HWND TWinControl::Handle()
{
    if (handle_ == win::HWND{})
        CreateHandle();
    return handle_;
}

TWinControl* TWinControl::FromHandle(win::HWND hwnd)
{
    auto found = WindowTable().find(hwnd);
    return found == WindowTable().end() ? nullptr : found->second;
}

void TWinControl::CreateParams(TCreateParams& params)
{
    params.Style = win::WS_CHILD | win::WS_CLIPSIBLINGS;
    if (Visible())
        params.Style |= win::WS_VISIBLE;
    if (!Enabled())
        params.Style |= win::WS_DISABLED;
    if (tabStop_)
        params.Style |= win::WS_TABSTOP;
    params.X = Left();
    params.Y = Top();
    params.Width = Width();
    params.Height = Height();
    if (Parent())
        params.WndParent = Parent()->Handle();
    params.ClassStyle = win::CS_DBLCLKS;
}

void TWinControl::CreateHandle()
{
    TCreateParams params;
    CreateParams(params);
    if (handle_ != win::HWND{})
        return; // made while the parent's window was made
    const char* className = RegisterToolkitWindowClass(Class().name, params.ClassStyle, params.ClassBackground,
                                                       &TWinControl::StandardWndProc);
    win::HINSTANCE instance = Application ? Application->Module() : win::HINSTANCE{};
    win::HWND made = win::CreateWindowEx(params.ExStyle, className, Caption().c_str(), params.Style, params.X, params.Y,
                                         params.Width, params.Height, params.WndParent, win::HMENU{}, instance, this);
    if (made == win::HWND{})
        throw std::runtime_error("cannot create the window of " + (Name().empty() ? std::string(ClassName()) : Name()));
    handle_ = made;
    CreateWnd();
    for (TControl* child : controls_)
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            windowed->HandleNeeded();
}

void TWinControl::DestroyHandle()
{
    if (handle_ == win::HWND{})
        return;
    // The window's last messages go to the default procedure: the object is going away.
    const win::HWND own = handle_;
    std::vector<win::HWND> forgotten;
    for (auto& [hwnd, control] : WindowTable())
        if (hwnd == own || win::IsChild(own, hwnd))
            forgotten.push_back(hwnd);
    for (win::HWND hwnd : forgotten) {
        if (TWinControl* control = FromHandle(hwnd))
            control->handle_ = win::HWND{};
        WindowTable().erase(hwnd);
    }
    handle_ = win::HWND{};
    win::DestroyWindow(own);
}

win::LRESULT TWinControl::StandardWndProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    TWinControl* control = FromHandle(hwnd);
    if (!control && message == win::WM_NCCREATE) {
        auto* create = reinterpret_cast<const win::CREATESTRUCT*>(lParam);
        control = static_cast<TWinControl*>(create->lpCreateParams);
        if (control) {
            control->handle_ = hwnd;
            WindowTable()[hwnd] = control;
        }
    }
    if (!control)
        return win::DefWindowProc(hwnd, message, wParam, lParam);
    TMessage m{message, wParam, lParam, 0};
    RunHandler([&] { control->WndProc(m); });
    return m.Result;
}

void TWinControl::WndProc(TMessage& m)
{
    Dispatch(m);
}

void TWinControl::Dispatch(TMessage& m)
{
    win::POINT point = win::MAKEPOINT(m.LParam);
    switch (m.Msg) {
    case win::WM_PAINT:
        PaintHandler();
        return;
    case win::WM_ERASEBKGND:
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
        if (TForm* form = ParentForm(); form && form != this)
            form->SetActiveControl(this);
        DoEnter();
        return;
    case win::WM_KILLFOCUS:
        DoExit();
        return;
    default:
        break;
    }
    if (m.Msg == DescribeMessage() && m.Msg != 0) {
        auto* details = reinterpret_cast<WindowDetails*>(m.LParam);
        details->name = Name();
        Describe(*details);
        m.Result = 1;
        return;
    }
    m.Result = win::DefWindowProc(handle_, m.Msg, m.WParam, m.LParam);
}

void TWinControl::PaintHandler()
{
    PaintScope scope(handle_, canvas_);
    canvas_.SetFont(Font());
    canvas_.SelectFont();
    win::SetBkMode(canvas_.Handle(), win::TRANSPARENT);
    Paint(canvas_);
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
        int saved = win::SaveDC(dc);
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
    return false;
}
void TWinControl::KeyUp(win::UINT, unsigned) {}
void TWinControl::KeyPress(char) {}
void TWinControl::DoEnter() {}
void TWinControl::DoExit() {}
void TWinControl::Describe(WindowDetails&) {}

bool TWinControl::WantsKey(win::UINT) const
{
    return false;
}

bool TWinControl::ContainerKey(win::UINT, unsigned)
{
    return false;
}

void TWinControl::SetTabStop(bool tabStop)
{
    if (tabStop_ == tabStop)
        return;
    tabStop_ = tabStop;
    if (handle_ != win::HWND{}) {
        win::LONG style = win::GetWindowLong(handle_, win::GWL_STYLE);
        win::SetWindowLong(handle_, win::GWL_STYLE,
                           tabStop ? style | static_cast<win::LONG>(win::WS_TABSTOP)
                                   : style & ~static_cast<win::LONG>(win::WS_TABSTOP));
    }
}

bool TWinControl::CanFocus() const
{
    return Showing();
}

bool TWinControl::Focused() const
{
    return handle_ != win::HWND{} && win::GetFocus() == handle_;
}

void TWinControl::SetFocus()
{
    if (TForm* form = ParentForm(); form && form != this)
        form->SetActiveControl(this);
    win::SetFocus(Handle());
}

std::vector<TControl*> TWinControl::TabOrderedControls() const
{
    std::vector<TControl*> ordered = controls_;
    std::stable_sort(ordered.begin(), ordered.end(), [](const TControl* a, const TControl* b) {
        auto key = [](const TControl* c) { return c->TabOrder() < 0 ? 1 << 30 : c->TabOrder(); };
        return key(a) < key(b);
    });
    return ordered;
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list)
{
    for (TControl* child : TabOrderedControls()) {
        auto* windowed = dynamic_cast<TWinControl*>(child);
        if (!windowed)
            continue;
        if (windowed->TabStop() && windowed->CanFocus())
            list.push_back(windowed);
        windowed->GetTabOrderList(list);
    }
}

win::LRESULT TWinControl::Perform(win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    return win::SendMessage(Handle(), message, wParam, lParam);
}

win::RECT TWinControl::ClientRect() const
{
    if (handle_ == win::HWND{})
        return TControl::ClientRect();
    win::RECT client{};
    win::GetClientRect(handle_, &client);
    return client;
}

void TWinControl::Invalidate()
{
    if (handle_ != win::HWND{})
        win::InvalidateRect(handle_, nullptr, win::TRUE);
}

void TWinControl::Update()
{
    if (handle_ != win::HWND{})
        win::UpdateWindow(handle_);
}

TControl* TWinControl::ControlAtPos(win::POINT point)
{
    if (!TControl::ControlAtPos(point))
        return nullptr;
    for (auto child = controls_.rbegin(); child != controls_.rend(); ++child) {
        auto* graphic = dynamic_cast<TGraphicControl*>(*child);
        if (!graphic || !graphic->Visible())
            continue;
        win::POINT inside{point.x - graphic->Left(), point.y - graphic->Top()};
        if (graphic->ControlAtPos(inside))
            return graphic;
    }
    return this;
}

void TWinControl::ChangeScale(int multiplier, int divisor)
{
    TControl::ChangeScale(multiplier, divisor);
    ScaleControls(multiplier, divisor);
}

void TWinControl::ScaleControls(int multiplier, int divisor)
{
    // Aligned children are scaled too, so that what they hold scales with them; their
    // bounds then follow the alignment again.
    for (TControl* child : controls_)
        child->ChangeScale(multiplier, divisor);
    AlignControls();
}

void TWinControl::BoundsChanged()
{
    if (handle_ != win::HWND{})
        win::SetWindowPos(handle_, win::HWND{}, Left(), Top(), Width(), Height(),
                          win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    AlignControls();
    Resize();
}

void TWinControl::VisibleChanged()
{
    if (handle_ != win::HWND{})
        win::ShowWindow(handle_, Visible() ? win::SW_SHOWNA : win::SW_HIDE);
}

void TWinControl::EnabledChanged()
{
    if (handle_ != win::HWND{}) {
        win::EnableWindow(handle_, Enabled() ? win::TRUE : win::FALSE);
        Invalidate();
    }
}

void TWinControl::TextChanged()
{
    if (handle_ == win::HWND{})
        return;
    win::SetWindowText(handle_, Caption().c_str());
    Perform(CM_TEXTCHANGED);
    Invalidate();
}

void TWinControl::AlignControls()
{
    win::RECT client = ClientRect();
    for (TControl* child : controls_)
        if (child->Align() == TAlign::alClient)
            child->SetBounds(client.left, client.top, client.right - client.left, client.bottom - client.top);
}

void TWinControl::InsertControl(TControl* control)
{
    controls_.push_back(control);
    if (handle_ != win::HWND{})
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            windowed->HandleNeeded();
    if (control->Align() != TAlign::alNone)
        AlignControls();
}

void TWinControl::RemoveControl(TControl* control)
{
    auto found = std::find(controls_.begin(), controls_.end(), control);
    if (found != controls_.end())
        controls_.erase(found);
}

} // namespace velmora
