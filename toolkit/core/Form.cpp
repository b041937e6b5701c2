// Forms: the dialog frame, building from a layout, scaling, the modal run and the
// dialog keys.
#include "toolkit/core/Form.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Task.h"
#include "toolkit/core/Application.h"
#include "toolkit/core/MeasuringCanvas.h"

#include <cctype>
#include <vector>

namespace velmora {
namespace {

struct DisabledWindows {
    win::HWND except;
    std::vector<win::HWND> windows;
};

// Windows that are already disabled are not recorded, so nested modal runs undo only their own
// work: an inner run disables and later enables the outer form, while the windows the outer run
// disabled stay so. Returning TRUE keeps the enumeration going.
win::BOOL DisableIfShown(win::HWND hwnd, win::LPARAM lParam)
{
    auto* disabled = reinterpret_cast<DisabledWindows*>(lParam);
    if (hwnd != disabled->except && win::IsWindowVisible(hwnd) && win::IsWindowEnabled(hwnd)) {
        disabled->windows.push_back(hwnd);
        win::EnableWindow(hwnd, win::FALSE);
    }
    return win::TRUE;
}

// Disables the task's enabled, visible top-level windows for the life of a modal run and
// enables exactly those again at its end, however it ends.
class TaskWindowsDisabled {
public:
    explicit TaskWindowsDisabled(win::HWND except) : disabled_{except, {}}
    {
        win::EnumTaskWindows(win::GetCurrentTask(), DisableIfShown, reinterpret_cast<win::LPARAM>(&disabled_));
    }
    ~TaskWindowsDisabled()
    {
        // A recorded window may have been destroyed during the run, hence the check.
        for (win::HWND hwnd : disabled_.windows)
            if (win::IsWindow(hwnd))
                win::EnableWindow(hwnd, win::TRUE);
    }
    TaskWindowsDisabled(const TaskWindowsDisabled&) = delete;
    TaskWindowsDisabled& operator=(const TaskWindowsDisabled&) = delete;

private:
    DisabledWindows disabled_;
};

// Searches depth first in tab order, and the first control to take the letter wins when several
// share it. A hidden or disabled container is skipped with everything inside it.
bool SearchAccelerator(TWinControl& container, char letter)
{
    for (TControl* control : container.TabOrderedControls()) {
        if (!control->Visible() || !control->Enabled())
            continue;
        if (control->DialogChar(letter))
            return true;
        if (auto* inner = dynamic_cast<TWinControl*>(control); inner && SearchAccelerator(*inner, letter))
            return true;
    }
    return false;
}

} // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner)
{
    SetVisible(false);
    if (Application)
        Application->AddForm(this);
}

TForm::~TForm()
{
    if (Application)
        Application->RemoveForm(this);
}

const ComponentClass& TForm::StaticClass()
{
    static const ComponentClass formClass{"TForm", [](TComponent* owner) { return new TForm(owner); }};
    return formClass;
}

const ComponentClass& TForm::Class() const
{
    return StaticClass();
}

const PropertyList& TForm::PublishedProperties() const
{
    static const PropertyList list = TWinControl::PublishedProperties().With({
        Write<TForm, TBorderStyle>("BorderStyle", &TForm::SetBorderStyle),
        Write<TForm, int>("TextHeight", &TForm::SetDesignedTextHeight),
        WriteEvent<TForm>("OnCreate", &TForm::OnCreate),
        WriteEvent<TForm>("OnClose", &TForm::OnClose),
    });
    return list;
}

// The style is assigned, not added to, so nothing of the base's style remains. The parent is
// cleared to make the form a top-level window whatever its owner is.
void TForm::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    params.Style = win::WS_POPUP | win::WS_CLIPCHILDREN;
    if (borderStyle_ != TBorderStyle::bsNone)
        params.Style |= win::WS_CAPTION | win::WS_SYSMENU;
    if (borderStyle_ == TBorderStyle::bsDialog)
        params.ExStyle |= win::WS_EX_DLGMODALFRAME;
    params.WndParent = win::HWND{};
    params.ClassStyle = win::CS_DBLCLKS;
}

// The order matters: the properties bring the font and the designed text height, and the children
// must exist before ScaleToFont can scale them.
void TForm::ReadLayout(const ComponentLayout& layout)
{
    HandleNeeded();
    SetName(layout.name);
    ApplyProperties(*this, layout.properties);
    BuildChildren(*this, *this, layout.children);
    ScaleToFont();
    Loaded();
}

void TForm::Create()
{
    RunHandler(OnCreate);
}

void TForm::ScaleToFont()
{
    // Without a designed height, or when the heights agree, the layout is used as it is and scale_
    // stays as it was.
    if (designedTextHeight_ <= 0)
        return;
    int actual = TMeasuringCanvas(Font()).TextHeight();
    if (actual <= 0 || actual == designedTextHeight_)
        return;
    scale_ = {actual, designedTextHeight_};
    // With a designed height of 13 and an actual one of 16, a client width of 260 becomes 320. The
    // client area is scaled rather than the outer size, since the frame does not grow with the
    // font.
    int width = MulDiv(ClientWidth(), actual, designedTextHeight_);
    int height = MulDiv(ClientHeight(), actual, designedTextHeight_);
    ScaleControls(actual, designedTextHeight_);
    SetClientSize(width, height);
}

void TForm::SetClientSize(int width, int height)
{
    // The frame is measured on a window large enough that its client area is not cut to
    // nothing.
    SetBounds(Left(), Top(), width + 100, height + 100);
    win::RECT client = ClientRect();
    // The difference between outer and client size is the frame. For a width of 300 the window is
    // first 400 wide; if its client area is then 392, the result is 400 + 300 - 392 = 308.
    SetBounds(Left(), Top(), Width() + width - client.right, Height() + height - client.bottom);
}

void TForm::Center()
{
    int screenWidth = win::GetSystemMetrics(win::SM_CXSCREEN);
    int screenHeight = win::GetSystemMetrics(win::SM_CYSCREEN);
    SetBounds((screenWidth - Width()) / 2, (screenHeight - Height()) / 2, Width(), Height());
}

void TForm::Show()
{
    Center();
    SetVisible(true);
    win::SetActiveWindow(Handle());
}

void TForm::Hide()
{
    SetVisible(false);
}

int TForm::ShowModal()
{
    // A window in the middle of a mouse drag is told to cancel it, then the capture is released,
    // so that mouse input can reach the modal form.
    if (win::HWND capture = win::GetCapture(); capture != win::HWND{}) {
        win::SendMessage(capture, win::WM_CANCELMODE, 0, 0);
        win::ReleaseCapture();
    }
    // Read before Show activates this form, so that activation can be given back at the end.
    win::HWND previousActive = win::GetActiveWindow();
    bool stillActive = false;
    {
        // The form's own window is exempt. This scope ends after Hide, and the other windows are
        // enabled again there, also when an exception leaves the loop.
        TaskWindowsDisabled disabled(Handle());
        // The loop runs while the result is mrNone, so a result left from an earlier run must be
        // cleared first.
        modalResult_ = mrNone;
        modal_ = true;
        // Clears modal_ however the block is left; otherwise a later Close would only set a result
        // that no loop reads.
        struct ModalEnd {
            bool& modal;
            ~ModalEnd() { modal = false; }
        } end{modal_};
        Show();
        while (modalResult_ == mrNone) {
            Application->HandleMessage();
            if (Application->Terminated())
                modalResult_ = mrCancel;
        }
        DoClose();
        // Asked before Hide, because hiding the active window moves the activation elsewhere.
        stillActive = win::GetActiveWindow() == Handle();
        Hide();
    }
    // Runs once the other windows are enabled again. If another window was active by the end of
    // the run, it keeps the activation.
    if (stillActive && previousActive != win::HWND{} && win::IsWindow(previousActive))
        win::SetActiveWindow(previousActive);
    return modalResult_;
}

void TForm::Close()
{
    // Only the result is set here; ShowModal's loop sees it and runs OnClose and Hide itself. A
    // result already chosen is kept.
    if (modal_) {
        if (modalResult_ == mrNone)
            modalResult_ = mrCancel;
        return;
    }
    DoClose();
    Hide();
}

void TForm::DoClose()
{
    RunHandler(OnClose);
}

void TForm::SetActiveControl(TWinControl* control)
{
    activeControl_ = control;
}

TWinControl* TForm::FindNextControl(TWinControl* from, bool forward)
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    auto count = static_cast<int>(list.size());
    int index = -1;
    for (int i = 0; i < count; ++i)
        if (list[static_cast<std::size_t>(i)] == from)
            index = i;
    // A control that is not a tab stop, or null, starts the cycle at its first or last stop.
    if (index < 0)
        return forward ? list.front() : list.back();
    // Going back adds count - 1 instead of subtracting 1, which keeps the remainder from being
    // negative: with 4 stops, from index 0, (0 + 3) % 4 = 3.
    int next = (index + (forward ? 1 : count - 1)) % count;
    return list[static_cast<std::size_t>(next)];
}

void TForm::SelectNext(TWinControl* from, bool forward)
{
    if (TWinControl* next = FindNextControl(from, forward))
        next->SetFocus();
}

bool TForm::ClickIfShowing(TControl* button)
{
    // False leaves Enter or Esc unused by the form.
    if (!button || !button->Showing())
        return false;
    button->Click();
    return true;
}

bool TForm::ShowHelp()
{
    // Walks outwards from the active control to the nearest help context that is not 0. F1 counts
    // as used even when none is found.
    for (TControl* control = activeControl_; control; control = control->Parent())
        if (control->HelpContext() != 0) {
            Application->HelpContext(control->HelpContext());
            return true;
        }
    return true;
}

bool TForm::DialogKey(win::UINT virtualKey, unsigned shift)
{
    switch (virtualKey) {
    case win::VK_TAB:
        // Tab with Ctrl or Alt is not the form's.
        if (shift & (ssCtrl | ssAlt))
            return false;
        SelectNext(activeControl_, (shift & ssShift) == 0);
        return true;
    case win::VK_RETURN:
        return ClickIfShowing(defaultButton_);
    case win::VK_ESCAPE:
        return ClickIfShowing(cancelButton_);
    case win::VK_F1:
        return ShowHelp();
    default:
        // Reached only when the focused control takes no typed text: its letter alone
        // chooses a control, as Alt with it does anywhere.
        return IsMnemonicKey(virtualKey) && (shift & (ssCtrl | ssAlt)) == 0 &&
               DialogChar(static_cast<char>(virtualKey));
    }
}

bool TForm::DialogChar(char letter)
{
    return SearchAccelerator(*this, letter);
}

std::function<void()> TForm::MethodAddress(std::string_view name)
{
    return Handler(name);
}

std::function<void()> TForm::Handler(std::string_view)
{
    return {};
}

void TForm::DoEnter()
{
    TWinControl* target = activeControl_;
    // Falls back to the first tab stop when the last active control is gone from use, for instance
    // disabled. The form itself is excluded, as it would only be handing the focus to itself.
    if (!target || !target->CanFocus())
        target = FindNextControl(nullptr, true);
    if (target && target != this)
        target->SetFocus();
}

void TForm::WndProc(TMessage& message)
{
    // Not passed on, since the default handling of WM_CLOSE destroys the window; Close hides it or
    // ends the modal run.
    if (message.Msg == win::WM_CLOSE) {
        Close();
        return;
    }
    TWinControl::WndProc(message);
}

} // namespace velmora
