// The table of the 29 edited settings, one row a setting, each naming its fields.
#include "settings/SettingsCatalogue.h"

#include "platform/user/WinUser.h"

namespace velmora {
namespace {

using enum SettingFile;
using enum SettingKind;
using enum DialogPage;
using enum FlagSpelling;
using SettingWriter::HintSwitch;

// A table laid out by hand, two lines to a setting; clang-format would give every field a line.
// clang-format off
constexpr std::array<CatalogueRow, CatalogueSize> Rows = {{
    {.number = 1, .file = WinIni, .section = "windows", .key = "load", .control = "Edit1", .page = Windows,
     .kind = Text, .defaultText = TextDefault},
    {.number = 2, .file = WinIni, .section = "windows", .key = "run", .control = "Edit2", .page = Windows,
     .kind = Text, .defaultText = TextDefault},
    {.number = 3, .file = WinIni, .section = "windows", .key = "programs", .control = "Edit3", .page = Windows,
     .kind = Text, .defaultText = TextDefault},
    {.number = 4, .file = SystemIni, .section = "boot", .key = "shell", .control = "EDIT_SHELL", .page = System,
     .kind = Text, .defaultText = TextDefault, .lowerCase = true},
    {.number = 5, .file = WinIni, .section = "windows", .key = "beep", .control = "EnableWarning", .page = Windows,
     .kind = Flag, .defaultText = FlagDefault, .spelling = YesNo},
    {.number = 6, .file = SystemIni, .section = "NonWindowsApp", .key = "DisablePositionSave", .control = "CB_EDPS",
     .page = System, .kind = Flag, .defaultText = FlagDefault, .spelling = TrueFalse},
    {.number = 7, .file = SystemIni, .section = "NonWindowsApp", .key = "FontChangeEnable", .control = "CB_EDFC",
     .page = System, .kind = Flag, .defaultText = FlagDefault, .spelling = TrueFalse},
    {.number = 8, .file = SystemIni, .section = "NonWindowsApp", .key = "MouseinDosBox", .control = "CB_EMIDW",
     .page = System, .kind = Flag, .defaultText = FlagDefault, .spelling = TrueFalse},
    {.number = 9, .file = SystemIni, .section = "386Enh", .key = "AllVMsExclusive", .control = "CB_AVME",
     .page = System, .kind = Flag, .defaultText = FlagDefault, .spelling = TrueFalse},
    {.number = 10, .file = SystemIni, .section = "386Enh", .key = "DOSPromptExitInstruc", .control = "CB_EDEI",
     .page = System, .kind = Flag, .defaultText = FlagDefault, .spelling = TrueFalse},
    {.number = 11, .file = SystemIni, .section = "386Enh", .key = "FileSysChange", .control = "CB_EFSCN",
     .page = System, .kind = Flag, .defaultText = FlagDefault, .spelling = TrueFalse},
    {.number = 12, .file = SystemIni, .section = "386Enh", .key = "LocalReboot", .control = "CB_ELR",
     .page = System, .kind = Flag, .defaultText = FlagDefault, .spelling = OnOff},
    {.number = 13, .file = ProgmanIni, .section = "Restrictions", .key = "NoRun", .control = "CB_DFRO",
     .page = ProgramManager, .kind = Flag, .defaultText = FlagDefault, .spelling = OneZero},
    {.number = 14, .file = ProgmanIni, .section = "Restrictions", .key = "NoFileMenu", .control = "CB_HFMI",
     .page = ProgramManager, .kind = Flag, .defaultText = FlagDefault, .spelling = OneZero},
    {.number = 15, .file = ProgmanIni, .section = "Restrictions", .key = "NoClose", .control = "CB_DWE",
     .page = ProgramManager, .kind = Flag, .defaultText = FlagDefault, .spelling = OneZero},
    {.number = 16, .file = ProgmanIni, .section = "Restrictions", .key = "NoSaveSettings", .control = "CB_DSS",
     .page = ProgramManager, .kind = Flag, .defaultText = FlagDefault, .spelling = OneZero},
    {.number = 17, .file = OwnIni, .section = "Hints", .key = "Windows", .control = "Hints1", .page = Windows,
     .kind = Flag, .defaultText = FlagDefault, .spelling = OneZero, .writtenBy = HintSwitch},
    {.number = 18, .file = OwnIni, .section = "Hints", .key = "System", .control = "Hints2", .page = System,
     .kind = Flag, .defaultText = FlagDefault, .spelling = OneZero, .writtenBy = HintSwitch},
    {.number = 19, .file = OwnIni, .section = "Hints", .key = "Progman", .control = "Hints3", .page = ProgramManager,
     .kind = Flag, .defaultText = FlagDefault, .spelling = OneZero, .writtenBy = HintSwitch},
    {.number = 20, .file = OwnIni, .section = "Hints", .key = "Help", .control = "Hints4", .page = HelpTextSettings,
     .kind = Flag, .defaultText = FlagDefault, .spelling = OneZero, .writtenBy = HintSwitch},
    {.number = 21, .file = SystemIni, .section = "NonWindowsApp", .key = "ScreenLines", .control = "SPIN_DSL",
     .page = System, .kind = Number, .defaultNumber = 0, .minimum = ScreenLinesMinimum, .maximum = ScreenLinesMaximum},
    {.number = 22, .file = WinIni, .section = "windows", .key = "MenuDropAlignment", .control = "MenuDrop",
     .page = Windows, .kind = Choice, .defaultNumber = 0, .items = MenuDropItems},
    {.number = 23, .file = ProgmanIni, .section = "Restrictions", .key = "EditLevel", .control = "RG_FILEPRIV",
     .page = ProgramManager, .kind = Choice, .defaultNumber = 0, .items = EditLevelItems},
    {.number = 24, .file = WinIni, .section = "windows help", .key = "jumpcolor", .control = "RB_jumpcolor",
     .page = HelpTextSettings, .kind = Colour, .defaultText = ColourDefault},
    {.number = 25, .file = WinIni, .section = "windows help", .key = "macrocolor", .control = "RB_macrocolor",
     .page = HelpTextSettings, .kind = Colour, .defaultText = ColourDefault},
    {.number = 26, .file = WinIni, .section = "windows help", .key = "popupcolor", .control = "RB_popupcolor",
     .page = HelpTextSettings, .kind = Colour, .defaultText = ColourDefault},
    {.number = 27, .file = WinIni, .section = "windows help", .key = "IFjumpcolor", .control = "RB_IFjumpcolor",
     .page = HelpTextSettings, .kind = Colour, .defaultText = ColourDefault},
    {.number = 28, .file = WinIni, .section = "windows help", .key = "IFpopupcolor", .control = "RB_IFpopupcolor",
     .page = HelpTextSettings, .kind = Colour, .defaultText = ColourDefault},
    {.number = 29, .file = SystemParameters, .control = "CB_IconWrap", .page = Windows, .kind = SystemFlag,
     .queryAction = win::SPI_GETICONTITLEWRAP, .setAction = win::SPI_SETICONTITLEWRAP, .keptInSection = "desktop",
     .keptInKey = "IconTitleWrap"},
}};
// clang-format on

} // namespace

// The reference is to a compile-time constant with static storage, so it is valid from before the
// first constructor runs until the program ends, and callers may keep it or views into its rows.
// Row n sits at index n - 1: number 12, LocalReboot, is element 11. A new setting needs
// CatalogueSize raised as well. A row too many does not compile, but a size too large does: the
// array then ends in a row of default values, with number 0, kind Text, file WinIni and an empty
// control name.
const std::array<CatalogueRow, CatalogueSize>& SettingsCatalogue()
{
    // The rows differ in which fields count, so a walk has to look at kind and writtenBy before
    // using the rest. Rows 17 to 20 are marked HintSwitch and are not the OK button's to write.
    // Row 29 has no section or key, only its query and set actions. A flag's spelling belongs to
    // its row: beep is stored as yes or no, LocalReboot as on or off, NoRun as one or zero.
    // Control names are plain text matched at run time, so the compiler does not notice one that
    // differs from the dialog's.
    return Rows;
}

} // namespace velmora
