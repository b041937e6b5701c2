// Windowed controls: their windows and the one window procedure of the toolkit that finds
// the control behind a window, their children, focus and tab order. The procedure's
// translation of messages into typed calls, and painting, are in WinControlDispatch.cpp.
#include "toolkit/core/WinControl.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/Application.h"
#include "toolkit/core/GraphicControl.h"
#include "toolkit/core/WindowClasses.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace velmora {
namespace {

// Maps each live toolkit window to its control. StandardWndProc adds an entry at WM_NCCREATE and
// DestroyHandle removes it; a window that is not in the table gets the default procedure.
std::unordered_map<win::HWND, TWinControl*>& WindowTable()
{
    static std::unordered_map<win::HWND, TWinControl*> windows;
    return windows;
}

} // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl()
{
    // The loop ends only because deleting a child also takes it out of controls_, so a child's
    // destruction must unlink it from its parent. Children go first, while this control's window
    // still exists.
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
    // These flags carry over state that was set while there was no window. Once the window exists,
    // VisibleChanged, EnabledChanged and SetTabStop keep it in step instead.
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
    // This may make the parent's window, and with it the windows of the parent's children, this
    // control's included.
    if (Parent())
        params.WndParent = Parent()->Handle();
    params.ClassStyle = win::CS_DBLCLKS;
}

void TWinControl::CreateHandle()
{
    TCreateParams params;
    // CreateParams can re-enter this method: it asks for the parent's handle, the parent's
    // CreateHandle loops over its children, and that nested call makes this window. handle_ must
    // therefore be tested after this call, or a second window would be made for the same control.
    CreateParams(params);
    if (handle_ != win::HWND{})
        return; // made while the parent's window was made
    const char* className = RegisterToolkitWindowClass(Class().name, params.ClassStyle, params.ClassBackground,
                                                       &TWinControl::StandardWndProc);
    win::HINSTANCE instance = Application ? Application->Module() : win::HINSTANCE{};
    // The last argument hands this control to StandardWndProc, which enters it in the table during
    // WM_NCCREATE. Messages sent while CreateWindowEx is still running thus already reach WndProc.
    win::HWND made = win::CreateWindowEx(params.ExStyle, className, Caption().c_str(), params.Style, params.X, params.Y,
                                         params.Width, params.Height, params.WndParent, win::HMENU{}, instance, this);
    if (made == win::HWND{})
        throw std::runtime_error("cannot create the window of " + (Name().empty() ? std::string(ClassName()) : Name()));
    handle_ = made;
    // CreateWnd runs before the children get their windows, so an override cannot count on those
    // being there.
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
    // Handles are collected first because erasing from the map inside the range loop would
    // invalidate its iterator. Windows nested at any depth are included, since DestroyWindow takes
    // them down too. Their controls live on with an empty handle_ and make a new window at the
    // next Handle().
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
    // Windows may send a message before WM_NCCREATE; the control is not known yet then, and the
    // default procedure answers. From here on the table finds it.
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
    // The message lives outside the lambda, so whatever Result was set is still returned after
    // RunHandler has dealt with an exception; it starts as 0.
    TMessage m{message, wParam, lParam, 0};
    RunHandler([&] { control->WndProc(m); });
    return m.Result;
}

void TWinControl::ChildFocused(TWinControl& control)
{
    if (Parent())
        Parent()->ChildFocused(control);
}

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
    // Without a window the field is enough, as CreateParams reads it later.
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

void TWinControl::ParentColorChanged()
{
    for (TControl* child : controls_)
        if (child->ParentColor()) {
            child->ColorChanged();
            child->ParentColorChanged();
        }
}

void TWinControl::ParentFontChanged()
{
    for (TControl* child : controls_)
        if (child->ParentFont()) {
            child->FontChanged();
            child->ParentFontChanged();
        }
}

void TWinControl::FocusIfAble()
{
    if (CanFocus())
        SetFocus();
}

bool TWinControl::Focused() const
{
    return handle_ != win::HWND{} && win::GetFocus() == handle_;
}

void TWinControl::SetFocus()
{
    // The parents hear of the change before the window system moves the focus. WM_SETFOCUS then
    // reports it again through Dispatch, so ChildFocused has to bear repeated calls for one
    // control.
    if (Parent())
        Parent()->ChildFocused(*this);
    win::SetFocus(Handle());
}

std::vector<TControl*> TWinControl::TabOrderedControls() const
{
    std::vector<TControl*> ordered = controls_;
    std::stable_sort(ordered.begin(), ordered.end(), [](const TControl* a, const TControl* b) {
        // A negative tab order counts as 1 << 30 and sorts behind the usual ones: orders 2, -1, 0
        // come out as 0, 2, -1. The stable sort keeps controls with equal orders in the order they
        // were inserted.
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
        // A container that is no stop itself is still searched; one that is a stop precedes its
        // contents.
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
    // PaintControls paints from first to last, so the last graphic child lies on top and is asked
    // first. Windowed children are skipped, as the window system sends mouse messages to their own
    // windows.
    for (auto child = controls_.rbegin(); child != controls_.rend(); ++child) {
        auto* graphic = dynamic_cast<TGraphicControl*>(*child);
        if (!graphic || !graphic->Visible())
            continue;
        // The child tests in its own coordinates: the point (50, 30) over a label at Left 40, Top
        // 20 becomes (10, 10).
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
    // The window is resized first, so that ClientRect gives the new area here. Resize comes last
    // and finds the aligned children in place.
    AlignControls();
    Resize();
}

void TWinControl::VisibleChanged()
{
    // SW_SHOWNA shows the window without activating it, so the focus stays where it is.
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
    // Sent synchronously after the window has its new text, so a WndProc override can react, for
    // example by resizing, before the repaint is requested.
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
    // A child added to a live window gets its own window at once; otherwise this control's
    // CreateHandle makes it later.
    if (handle_ != win::HWND{})
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            windowed->HandleNeeded();
    if (control->Align() != TAlign::alNone)
        AlignControls();
}

void TWinControl::RemoveControl(TControl* control)
{
    // Only the link is dropped: the control is not deleted and its window is not destroyed here. A
    // control that is not in the list is ignored.
    auto found = std::find(controls_.begin(), controls_.end(), control);
    if (found != controls_.end())
        controls_.erase(found);
}

} // namespace velmora
