// The toolkit's start-up and the library's exit procedures.
#include "toolkit/Units.h"

#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/ColorDialog.h"
#include "toolkit/ColorDialogCells.h"
#include "toolkit/ColorDialogLuminosity.h"
#include "toolkit/ColorDialogSample.h"
#include "toolkit/ColorDialogSpectrum.h"
#include "toolkit/ColorGrid.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Edit.h"
#include "toolkit/FileDialogDirectoryList.h"
#include "toolkit/Form.h"
#include "toolkit/GroupBox.h"
#include "toolkit/HintWindow.h"
#include "toolkit/Label.h"
#include "toolkit/ListBox.h"
#include "toolkit/OpenDialog.h"
#include "toolkit/RadioButton.h"
#include "toolkit/RadioGroup.h"
#include "toolkit/SpinEdit.h"
#include "toolkit/StaticText.h"
#include "toolkit/TabbedNotebook.h"
#include "toolkit/WindowClasses.h"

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
    AddExitProc([] {
        delete Application;
        Application = nullptr;
        delete Screen;
        Screen = nullptr;
        UnregisterToolkitWindowClasses();
    });
}

} // namespace velmora
