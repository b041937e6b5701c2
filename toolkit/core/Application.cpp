// The application object: the message loop of the toolkit's forms, the error box and
// the hints.
#include "toolkit/core/Application.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Task.h"
#include "toolkit/core/Form.h"
#include "toolkit/core/HintWindow.h"

#include <algorithm>

namespace velmora {

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

// The point of a message in the screen's coordinates.
win::POINT ScreenPointOf(const win::MSG& message)
{
    win::POINT point = win::MAKEPOINT(message.lParam);
    win::ClientToScreen(message.hwnd, &point);
    return point;
}

TControl* ControlAtScreenPoint(win::HWND hwnd, win::POINT screen)
{
    TWinControl* windowed = TWinControl::FromHandle(hwnd);
    if (!windowed)
        return nullptr;
    return windowed->ControlAtPos(windowed->ScreenToClient(screen));
}

} // namespace

TApplication::TApplication(win::HINSTANCE module)
    : TComponent(nullptr), module_(module), hintWindowClass_(&THintWindow::StaticClass())
{
    icon_ = win::LoadIcon(module_, "MAINICON");
    SetShowHint(true);
}

TApplication::~TApplication()
{
    StopHintTimer();
    DestroyHintWindow();
    if (Application == this)
        Application = nullptr;
}

const ComponentClass& TApplication::Class() const
{
    static const ComponentClass applicationClass{"TApplication", nullptr};
    return applicationClass;
}

bool TApplication::ProcessMessage()
{
    win::MSG message;
    if (!win::PeekMessage(&message, win::HWND{}, 0, 0, win::PM_REMOVE))
        return false;
    if (message.message == win::WM_QUIT) {
        terminated_ = true;
        // Loops further out end too.
        win::PostQuitMessage(static_cast<int>(message.wParam));
        return true;
    }
    RunHandler([&] {
        if (HintShowing() && hintWindow_->IsHintMsg(message))
            CancelHint();
        if (message.message == win::WM_MOUSEMOVE)
            HintMouseMessage(message);
        if (!IsDialogMessageOfForm(message)) {
            win::TranslateMessage(&message);
            win::DispatchMessage(&message);
        }
    });
    return true;
}

bool TApplication::IsDialogMessageOfForm(const win::MSG& message)
{
    if (message.message != win::WM_KEYDOWN && message.message != win::WM_SYSKEYDOWN)
        return false;
    TWinControl* control = TWinControl::FromHandle(message.hwnd);
    TForm* form = control ? control->ParentForm() : nullptr;
    if (!form || !form->Enabled() || !win::IsWindowEnabled(form->ExistingHandle()))
        return false;
    auto key = static_cast<win::UINT>(message.wParam);
    unsigned shift = KeyboardShiftState();
    if (message.message == win::WM_SYSKEYDOWN)
        return IsMnemonicKey(key) && form->DialogChar(static_cast<char>(key));
    for (TWinControl* container = control; container != form; container = container->Parent())
        if (container->ContainerKey(key, shift))
            return true;
    if (control != form && control->WantsKey(key))
        return false;
    return form->DialogKey(key, shift);
}

void TApplication::HandleMessage()
{
    if (!ProcessMessage())
        win::WaitMessage();
}

void TApplication::ProcessMessages()
{
    while (ProcessMessage()) {}
}

void RunHandler(const std::function<void()>& handler)
{
    if (!handler)
        return;
    try {
        handler();
    } catch (const std::exception& error) {
        if (!Application)
            throw;
        Application->HandleException(error);
    }
}

void TApplication::HandleException(const std::exception& error)
{
    ShowException(error.what());
}

void TApplication::ShowException(const std::string& message)
{
    std::string text = message;
    if (!text.empty() && text.back() != '.')
        text += '.';
    if (errorBoxDisplay_)
        errorBoxDisplay_(text, title_);
}

bool TApplication::HelpContext(int)
{
    return false;
}

void TApplication::SetShowHint(bool on)
{
    if (showHint_ == on)
        return;
    showHint_ = on;
    if (!on) {
        CancelHint();
        DestroyHintWindow();
        return;
    }
    if (hintWindowClass_ && hintWindowClass_->create) {
        hintWindow_ = dynamic_cast<THintWindow*>(hintWindowClass_->create(this));
        if (hintWindow_)
            hintWindow_->SetColor(hintColor_);
    }
}

void TApplication::DestroyHintWindow()
{
    THintWindow* window = hintWindow_;
    hintWindow_ = nullptr;
    delete window;
}

void TApplication::SetHintColor(win::ColorValue color)
{
    hintColor_ = color;
    if (hintWindow_)
        hintWindow_->SetColor(color);
}

std::string TApplication::HintFor(const TControl* control)
{
    const TControl* switchedOn = control;
    while (switchedOn && !switchedOn->ShowHint())
        switchedOn = switchedOn->Parent();
    for (const TControl* withText = switchedOn; withText; withText = withText->Parent())
        if (!withText->Hint().empty())
            return withText->Hint();
    return {};
}

bool TApplication::HintShowing() const
{
    return hintWindow_ && hintWindow_->HandleAllocated() && win::IsWindowVisible(hintWindow_->ExistingHandle());
}

bool TApplication::ActiveWindowIsOurs() const
{
    win::HWND active = win::GetActiveWindow();
    return active != win::HWND{} && win::GetWindowTask(active) == win::GetCurrentTask();
}

void TApplication::HintMouseMessage(const win::MSG& message)
{
    TControl* control = ControlAtScreenPoint(message.hwnd, ScreenPointOf(message));
    if (control == hintControl_)
        return;
    bool showing = HintShowing();
    if (showing)
        CancelHint();
    hintControl_ = control;
    if (!control || !showHint_)
        return;
    if (showing)
        ShowHintFor(control);
    else
        StartHintTimer(hintPause_);
}

void TApplication::ShowHintFor(TControl* control)
{
    StopHintTimer();
    if (!showHint_ || !hintWindow_ || !control || !ActiveWindowIsOurs())
        return;
    std::string text = HintFor(control);
    if (text.empty())
        return;
    win::POINT cursor;
    win::GetCursorPos(&cursor);
    win::SIZE size = hintWindow_->SizeFor(text);
    // Below the pointer's arrow.
    win::RECT rect{cursor.x, cursor.y + 20, cursor.x + size.cx, cursor.y + 20 + size.cy};
    hintWindow_->ActivateHint(rect, text);
}

void TApplication::StartHintTimer(int milliseconds)
{
    StopHintTimer();
    hintTimer_ = win::SetTimer(win::HWND{}, 0, static_cast<win::UINT>(milliseconds), &TApplication::HintTimerProc);
}

void TApplication::StopHintTimer()
{
    if (hintTimer_ != 0)
        win::KillTimer(win::HWND{}, hintTimer_);
    hintTimer_ = 0;
}

void TApplication::HintTimerProc(win::HWND, win::UINT, win::UINT, win::DWORD)
{
    if (!Application)
        return;
    RunHandler([] {
        Application->StopHintTimer();
        win::POINT cursor;
        win::GetCursorPos(&cursor);
        TControl* control = ControlAtScreenPoint(win::WindowFromPoint(cursor), cursor);
        if (control && control == Application->hintControl_)
            Application->ShowHintFor(control);
    });
}

void TApplication::CancelHint()
{
    StopHintTimer();
    hintControl_ = nullptr;
    if (hintWindow_ && hintWindow_->HandleAllocated())
        win::ShowWindow(hintWindow_->ExistingHandle(), win::SW_HIDE);
}

void TApplication::AddForm(TForm* form)
{
    forms_.push_back(form);
}

void TApplication::RemoveForm(TForm* form)
{
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
}

void TApplication::ControlDestroying(TControl* control)
{
    if (hintControl_ == control)
        CancelHint();
}

const ComponentClass& TScreen::Class() const
{
    static const ComponentClass screenClass{"TScreen", nullptr};
    return screenClass;
}

const std::vector<TForm*>& TScreen::Forms() const
{
    static const std::vector<TForm*> none;
    return Application ? Application->Forms() : none;
}

TForm* TScreen::ActiveForm() const
{
    win::HWND active = win::GetActiveWindow();
    for (TForm* form : Forms())
        if (form->HandleAllocated() && form->ExistingHandle() == active)
            return form;
    return nullptr;
}

} // namespace velmora
