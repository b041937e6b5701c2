// The toolkit's start-up and the library's exit procedures.
#include "toolkit/Units.h"

#include "toolkit/controls/BitBtn.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/CheckBox.h"
#include "toolkit/controls/ColorGrid.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/GroupBox.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/RadioButton.h"
#include "toolkit/controls/RadioGroup.h"
#include "toolkit/controls/SpinEdit.h"
#include "toolkit/controls/StaticText.h"
#include "toolkit/controls/TabbedNotebook.h"
#include "toolkit/core/Application.h"
#include "toolkit/core/Form.h"
#include "toolkit/core/HintWindow.h"
#include "toolkit/core/WindowClasses.h"
#include "toolkit/dialogs/MessageBox.h"
#include "toolkit/dialogs/colour/ColorDialog.h"
#include "toolkit/dialogs/colour/ColorDialogCells.h"
#include "toolkit/dialogs/colour/ColorDialogLuminosity.h"
#include "toolkit/dialogs/colour/ColorDialogSample.h"
#include "toolkit/dialogs/colour/ColorDialogSpectrum.h"
#include "toolkit/dialogs/file/FileDialogDirectoryList.h"
#include "toolkit/dialogs/file/OpenDialog.h"

#include <exception>
#include <vector>

namespace velmora {
namespace {

std::vector<std::function<void()>>& ExitProcs()
{
    static std::vector<std::function<void()>> procedures;
    return procedures;
}

// The classes a layout may name. Each control class adds its line here.
void RegisterToolkitClasses()
{
    RegisterComponentClass(TForm::StaticClass());
    RegisterComponentClass(THintWindow::StaticClass());
    RegisterComponentClass(TButton::StaticClass());
    RegisterComponentClass(TBitBtn::StaticClass());
    RegisterComponentClass(TCheckBox::StaticClass());
    RegisterComponentClass(TRadioButton::StaticClass());
    RegisterComponentClass(TRadioGroup::StaticClass());
    RegisterComponentClass(TGroupBox::StaticClass());
    RegisterComponentClass(TLabel::StaticClass());
    RegisterComponentClass(TEdit::StaticClass());
    RegisterComponentClass(TSpinEdit::StaticClass());
    RegisterComponentClass(TListBox::StaticClass());
    RegisterComponentClass(TComboBox::StaticClass());
    RegisterComponentClass(TDirectoryListBox::StaticClass());
    RegisterComponentClass(TOpenDialog::StaticClass());
    RegisterComponentClass(TColorDialog::StaticClass());
    RegisterComponentClass(TStaticText::StaticClass());
    RegisterComponentClass(TColorCells::StaticClass());
    RegisterComponentClass(TColorSpectrum::StaticClass());
    RegisterComponentClass(TLuminosityBar::StaticClass());
    RegisterComponentClass(TColorSample::StaticClass());
    RegisterComponentClass(TTabbedNotebook::StaticClass());
    RegisterComponentClass(TTabPage::StaticClass());
    RegisterComponentClass(TColorGrid::StaticClass());
}

} // namespace

void AddExitProc(std::function<void()> procedure)
{
    ExitProcs().push_back(std::move(procedure));
}

void RunExitProcs()
{
    auto& procedures = ExitProcs();
    while (!procedures.empty()) {
        std::function<void()> procedure = std::move(procedures.back());
        procedures.pop_back();
        try {
            procedure();
        } catch (const std::exception&) {
            // An exit procedure's failure must not keep the others from running.
        }
    }
}

void InitializeToolkit(win::HINSTANCE module)
{
    RegisterToolkitClasses();
    Screen = new TScreen;
    Application = new TApplication(module);
    Application->SetErrorBoxDisplay([](const std::string& text, const std::string& caption) {
        win::MessageBox(win::GetActiveWindow(), text, caption, win::MB_OK | win::MB_ICONSTOP);
    });
    AddExitProc([] {
        delete Application;
        Application = nullptr;
        delete Screen;
        Screen = nullptr;
        UnregisterToolkitWindowClasses();
    });
}

} // namespace velmora
