// The application object and the screen object of a library built on the toolkit. The
// application has no window of its own; it runs the message loop of the toolkit's forms
// (each message taken with PeekMessage so that message hooks see it), shows errors that
// leave event handlers, and runs the hints: which control shows one, when, and in which
// hint window.
#pragma once

#include "toolkit/core/Component.h"

#include "platform/gdi/Color.h"
#include "platform/user/WinUser.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

class TControl;
class TForm;
class THintWindow;

class TApplication : public TComponent {
public:
    // Loads the icon "MAINICON" from the module's resources; hints on; no window.
    explicit TApplication(win::HINSTANCE module);
    ~TApplication() override;

    const ComponentClass& Class() const override;

    win::HINSTANCE Module() const { return module_; }
    win::HICON Icon() const { return icon_; }
    const std::string& Title() const { return title_; }
    void SetTitle(std::string_view title) { title_ = title; }
    const std::string& HelpFile() const { return helpFile_; }
    void SetHelpFile(std::string_view file) { helpFile_ = file; }

    // Messages. ProcessMessage handles one message if there is one; HandleMessage
    // handles one or, with none, does the idle work and waits for one.
    bool ProcessMessage();
    void HandleMessage();
    void ProcessMessages();
    // Set once WM_QUIT has been taken: the session is ending.
    bool Terminated() const { return terminated_; }

    // Shows the error box: the message followed by "." with the title as caption, as the
    // error box display shows it.
    void HandleException(const std::exception& error);
    void ShowException(const std::string& message);
    // How the error box shows: the toolkit's start-up makes it a message box with the
    // stop icon and one OK button. Until a display is set an error shows nowhere.
    using ErrorBoxDisplay = std::function<void(const std::string& text, const std::string& caption)>;
    void SetErrorBoxDisplay(ErrorBoxDisplay display) { errorBoxDisplay_ = std::move(display); }

    // Help for a context: without a help file nothing is shown. True when help was shown.
    bool HelpContext(int context);

    // Hints.
    bool ShowHint() const { return showHint_; }
    // Off frees the hint window; on makes one of HintWindowClass, coloured HintColor.
    void SetShowHint(bool on);
    const ComponentClass* HintWindowClass() const { return hintWindowClass_; }
    // Takes effect when ShowHint is next switched on.
    void SetHintWindowClass(const ComponentClass* windowClass) { hintWindowClass_ = windowClass; }
    THintWindow* HintWindow() const { return hintWindow_; }
    win::ColorValue HintColor() const { return hintColor_; }
    void SetHintColor(win::ColorValue color);
    int HintPause() const { return hintPause_; }
    void SetHintPause(int milliseconds) { hintPause_ = milliseconds; }
    // Stops the hint timer, forgets the hint's control and hides the hint window.
    void CancelHint();
    // The control whose hint shows or is waited for.
    TControl* HintControl() const { return hintControl_; }
    // The hint text a control under the pointer shows: empty when none (the hint rule).
    static std::string HintFor(const TControl* control);

    // Forms, for the screen object.
    void AddForm(TForm* form);
    void RemoveForm(TForm* form);
    const std::vector<TForm*>& Forms() const { return forms_; }

    // A control that goes away stops being the hint's control.
    void ControlDestroying(TControl* control);

private:
    bool IsDialogMessageOfForm(const win::MSG& message);
    void HintMouseMessage(const win::MSG& message);
    void StartHintTimer(int milliseconds);
    void StopHintTimer();
    void ShowHintFor(TControl* control);
    static void HintTimerProc(win::HWND hwnd, win::UINT message, win::UINT idEvent, win::DWORD time);
    bool ActiveWindowIsOurs() const;
    bool HintShowing() const;
    void DestroyHintWindow();

    win::HINSTANCE module_;
    win::HICON icon_{};
    std::string title_;
    std::string helpFile_;
    bool terminated_ = false;
    bool showHint_ = false;
    const ComponentClass* hintWindowClass_;
    THintWindow* hintWindow_ = nullptr;
    win::ColorValue hintColor_ = 0x0080FFFF;
    int hintPause_ = 800;
    TControl* hintControl_ = nullptr;
    win::UINT hintTimer_ = 0;
    std::vector<TForm*> forms_;
    ErrorBoxDisplay errorBoxDisplay_;
};

class TScreen : public TComponent {
public:
    TScreen() : TComponent(nullptr) {}
    const ComponentClass& Class() const override;

    int Width() const { return win::GetSystemMetrics(win::SM_CXSCREEN); }
    int Height() const { return win::GetSystemMetrics(win::SM_CYSCREEN); }
    const std::vector<TForm*>& Forms() const;
    // The form whose window is active, or null.
    TForm* ActiveForm() const;
};

// The objects of the library's lifetime, made by InitializeToolkit (toolkit/Units.h).
extern TApplication* Application;
extern TScreen* Screen;

// Runs an event handler, when one is set. An exception leaving it goes to the
// application's error box, or on to the caller when there is no application.
void RunHandler(const std::function<void()>& handler);

} // namespace velmora
