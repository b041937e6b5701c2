// The Velmora dialog's layout. Positions are left, top in the parent's client area at
// the designed text height of 16 pixels; the toolkit scales them to the actual font.
#include "Maindlg/Form1Layout.h"

#include "Balloon/BalloonSettings.h"
#include "settings/SettingsCatalogue.h"
#include "toolkit/controls/BitBtn.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/core/Control.h"
#include "toolkit/core/Form.h"

#include <string_view>

namespace velmora {
namespace {

using namespace std::string_view_literals;
using Props = std::vector<LayoutProperty>;

ComponentLayout Label(std::string_view name, int left, int top, int width, int height, std::string_view caption)
{
    return {"TLabel", name, At(left, top, width, height, {{"Caption", caption}})};
}

ComponentLayout CheckBox(std::string_view name, int left, int top, int width, std::string_view caption, int tabOrder,
                         int helpContext, bool checked, std::string_view hint = {}, Props more = {})
{
    Props props =
        At(left, top, width, 17,
           {{"Caption", caption}, {"TabOrder", tabOrder}, {"HelpContext", helpContext}, {"Checked", checked}});
    if (!hint.empty())
        props.push_back({"Hint", hint});
    props.insert(props.end(), more.begin(), more.end());
    return {"TCheckBox", name, props};
}

ComponentLayout HintsBox(std::string_view name, int tabOrder, std::string_view handler)
{
    return CheckBox(name, 347, 245, 53, "&Hints", tabOrder, 0, false, {}, {{"OnClick", Handler{handler}}});
}

ComponentLayout ColourButton(std::string_view name, int top, int width, std::string_view caption, int tabOrder,
                             std::string_view hint)
{
    return {"TRadioButton", name,
            At(8, top, width, 17, {{"Caption", caption}, {"TabOrder", tabOrder}, {"Hint", hint}})};
}

// Laid out by hand to follow the form's tree; clang-format would give every property a line.
// clang-format off
ComponentLayout WindowsPage()
{
    return {"TTabPage", "", {{"Caption", "Windows"sv}}, {
        Label("Label1", 8, 16, 28, 16, "Load"),
        Label("Run", 11, 49, 23, 16, "Run"),
        Label("Programs", 12, 75, 56, 16, "Programs"),
        {"TEdit", "Edit1", At(48, 8, 329, 24, {{"TabOrder", 0}, {"HelpContext", 10},
            {"Hint", "List Programs to Load at Windows Startup. "sv}})},
        {"TEdit", "Edit2", At(48, 39, 329, 24, {{"TabOrder", 1}, {"HelpContext", 1},
            {"Hint", "List Programs to Run on Windows Startup"sv}})},
        {"TEdit", "Edit3", At(82, 70, 295, 24, {{"TabOrder", 2}, {"HelpContext", 1},
            {"Hint", "List Program Extentions. This is a list of Valid program extensions. For example .EXE, .COM, "
                     "and .PIF. These represent file types that Windows may Execute."sv}})},
        {"TRadioGroup", "MenuDrop", At(9, 99, 202, 60, {{"Caption", "Menu Alignment"sv},
            {"Items", Items{"Align Right", "Align Left"}}, {"Columns", 2}, {"ItemIndex", -1}, {"TabOrder", 3},
            {"HelpContext", 1},
            {"Hint", "This determines which direction PULL DOWN menus will appear. Either to the Left or Right."sv}})},
        CheckBox("EnableWarning", 8, 164, 179, "Enable warning beep", 4, 1, true,
                 "This turns the System's Warning Beep on of Off."),
        CheckBox("CB_IconWrap", 8, 184, 199, "Enable Icon Title Wrapping", 5, 0, true,
                 "If the Description for an Icon on your desktop is too long, turning this setting on will \"Wrap\" "
                 "the title."),
        HintsBox("Hints1", 6, "Hints1Click"),
    }};
}

ComponentLayout SystemPage()
{
    return {"TTabPage", "", {{"Caption", "System"sv}}, {
        Label("Label2", 22, 22, 29, 16, "Shell"),
        Label("Label3", 22, 48, 108, 16, "DOS Screen Lines"),
        // Only its frame shows, along the browse button's top and right edge.
        {"TEdit", "Edit4", At(297, 13, 32, 24, {{"TabOrder", 10}, {"Enabled", false}})},
        {"TEdit", "EDIT_SHELL", At(62, 13, 237, 24, {{"TabOrder", 0}, {"HelpContext", 2},
            {"CharCase", static_cast<int>(TEditCharCase::ecLowerCase)},
            {"Hint", "This is the name of the Program that Windows will first Start upon starting Windows. The "
                     "program specified here then becomes the Windows \"SHELL\". When you Exit the Shell "
                     "Application, You Exit Windows."sv}})},
        {"TSpinEdit", "SPIN_DSL", At(148, 42, 50, 26, {{"TabOrder", 1}, {"HelpContext", 2}, {"MinValue", ScreenLinesMinimum},
            {"MaxValue", ScreenLinesMaximum}, {"Increment", 1}, {"Value", 10},
            {"Hint", "This controls how many lines will appear in a DOS Window."sv}})},
        CheckBox("CB_EDPS", 12, 84, 176, "Disable DOS Position Save", 2, 2, true,
                 "Save DOS Window Position and Fonts in DOSAPP.INI"),
        CheckBox("CB_EDFC", 212, 84, 174, "Enable DOS Font Change", 3, 2, true,
                 "Change fonts when running a non-Windows application."),
        CheckBox("CB_EMIDW", 12, 104, 200, "Enable Mouse in DOS Window", 4, 2, true,
                 "Support the mouse when running non-Windows application in a Windows"),
        CheckBox("CB_AVME", 12, 124, 193, "All Virutal Machines Exclusive", 5, 2, false,
                 "Force all applications to run in exclusive full-screen mode."),
        CheckBox("CB_EDEI", 212, 124, 189, "Enable DOS Exit Instructions", 6, 2, true,
                 "When exiting to MS-DOS, exit instructions will appear"),
        CheckBox("CB_EFSCN", 12, 144, 285, "Enable File System Change Notification", 7, 2, false,
                 "Notify File Manager anytime a non-Windows application acts upon a file."),
        CheckBox("CB_ELR", 212, 104, 155, "Enable Local Reboot", 8, 2, true,
                 "CTL+ALT+DEL to quit applications that are unrecoverable."),
        {"TButton", "FindShell", At(297, 14, 31, 23, {{"Caption", "..."sv}, {"TabOrder", 9},
            {"OnClick", Handler{"FindShellClick"}}})},
        HintsBox("Hints2", 11, "Hints2Click"),
    }};
}

ComponentLayout ProgramManagerPage()
{
    return {"TTabPage", "", {{"Caption", "Program Manager"sv}}, {
        {"TRadioGroup", "RG_FILEPRIV", At(8, 104, 344, 121, {{"Caption", "File Manager Privledges"sv},
            {"Items", Items{"None", "Disable Creation of Groups", "Disable Creation of Groups and Items",
                            "Disable Editing of Item Command Lines", "Disable all desktop editing privledges"}},
            {"ItemIndex", -1}, {"TabOrder", 0}, {"HelpContext", 3},
            {"Hint", "Set Program Manager Restrictions"sv}})},
        {"TGroupBox", "GroupBox1", At(8, 8, 344, 91, {{"Caption", "Environment"sv}, {"TabOrder", 1},
            {"HelpContext", 3}, {"Hint", "Do not allow the user to save desktop settings"sv}}), {
            CheckBox("CB_DSS", 9, 20, 181, "Disable SAVE SETTINGS", 0, 3, false,
                     "When this option is turned on, any changes to your desktop will be saved upon Exiting "
                     "Windows. When it is turned off, no changes are saved."),
            CheckBox("CB_DWE", 9, 36, 179, "Disable Windows Exit", 1, 3, false,
                     "When this is turned on, the FILE | EXIT menu item will not be selectable in Program Manager."),
            CheckBox("CB_DFRO", 9, 54, 200, "Disable FILE | RUN option", 2, 3, false,
                     "When this is turned on, the FILE | RUN menu item will not be selectable in Program Manager."),
            CheckBox("CB_HFMI", 200, 19, 142, "Hide FILE Menu Item ", 3, 3, false,
                     "When this is turned on, the FILE menu will not be visible in Program Manager."),
        }},
        HintsBox("Hints3", 2, "Hints3Click"),
    }};
}

ComponentLayout HelpTextPage()
{
    return {"TTabPage", "", {{"Caption", "Help Text Settings"sv}}, {
        {"TGroupBox", "GroupBox2", At(7, 1, 362, 176, {{"Caption", "Help Text Colors"sv}, {"TabOrder", 0},
            {"HelpContext", 4}}), {
            ColourButton("RB_jumpcolor", 24, 172, "Jump Text Color", 0, "Set the Color for Help Jump Text"),
            ColourButton("RB_macrocolor", 48, 172, "Macro Text Color", 1, "Set the Color for Help Macro Text"),
            ColourButton("RB_popupcolor", 72, 165, "Popup Color", 2, "Set the Color for Help Popup Text"),
            ColourButton("RB_IFjumpcolor", 96, 167, "INF Jump Text Color", 3, "Set the Color for Help  INF Jump Text"),
            ColourButton("RB_IFpopupcolor", 120, 157, "INF Popup Color", 4, "Set the Color for Help INF Popup Text"),
            {"TColorGrid", "ColorGrid1", At(194, 16, 144, 128, {{"TabOrder", 5}, {"ClickEnablesColor", true},
                {"BackgroundEnabled", false}, {"Hint", "Click a Cell to Change Colors"sv},
                {"OnChange", Handler{"ColorGrid1Change"}}})},
        }},
        {"TRadioGroup", "RadioGroup4", At(8, 178, 361, 41, {{"Items", Items{"Use Grid", "Use System Chart"}},
            {"Columns", 2}, {"ItemIndex", 0}, {"TabOrder", 1}, {"HelpContext", 4},
            {"Hint", "Click \"Use Grid\" to use the 16 Color Grid of click \"Use System Chart\" to use Windows' Color "
                     "Chart"sv}})},
        HintsBox("Hints4", 2, "Hints4Click"),
    }};
}

ComponentLayout BuildForm1Layout()
{
    return {"TForm1", "Form1",
            {{"Caption", "Velmora"sv}, {"BorderStyle", bsDialog}, {"ClientWidth", 420}, {"ClientHeight", 315},
             {"Font.Name", "Arial"sv}, {"Font.Height", -13}, {"Font.Color", 0}, {"TextHeight", 16},
             {"ShowHint", false}, {"OnCreate", Handler{"FormCreate"}}, {"OnClose", Handler{"FormClose"}}},
            {
                {"TTabbedNotebook", "TabbedNotebook1",
                 At(0, 0, 420, 315, {{"Align", alClient}, {"TabsPerRow", 3}, {"ShowHint", true}, {"HelpContext", 1},
                                     {"TabOrder", 0}}),
                 {WindowsPage(), SystemPage(), ProgramManagerPage(), HelpTextPage()}},
                {"TBitBtn", "OKButton", At(6, 271, 71, 36, {{"Kind", bkOK}, {"TabOrder", 1},
                    {"OnClick", Handler{"OKButtonClick"}}})},
                {"TBitBtn", "CancelButton", At(74, 271, 82, 36, {{"Kind", bkCancel}, {"TabOrder", 2},
                    {"OnClick", Handler{"CancelButtonClick"}}})},
                {"TColorDialog", "ColorDialog1"},
                {"TOpenDialog", "OpenDialog1"},
                {"TBalloonHint", "BalloonHint1", {{"Active", true}, {"MaxWidth", -4}, {"Position", bpAboveRight},
                    {"ShadowDepth", 8}, {"Shape", bsRoundRect}}},
            }};
}
// clang-format on

} // namespace

const ComponentLayout& Form1Layout()
{
    static const ComponentLayout layout = BuildForm1Layout();
    return layout;
}

} // namespace velmora
