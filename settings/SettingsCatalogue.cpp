// The table of the 29 edited settings.
#include "settings/SettingsCatalogue.h"

#include "platform/user/WinUser.h"

namespace velmora {
namespace {

using enum SettingFile;
using enum SettingKind;
using enum DialogPage;
using Spelling = FlagSpelling;

constexpr CatalogueRow TextRow(int number, SettingFile file, std::string_view section, std::string_view key,
                               std::string_view control, DialogPage page)
{
    return {number, file, section, key, control, page, Text, TextDefault, 0, std::nullopt, SettingWriter::OkButton, {},
            0, 0};
}

constexpr CatalogueRow FlagRow(int number, SettingFile file, std::string_view section, std::string_view key,
                               std::string_view control, DialogPage page, FlagSpelling spelling,
                               SettingWriter writtenBy = SettingWriter::OkButton)
{
    return {number, file, section, key, control, page, Flag, FlagDefault, 0, spelling, writtenBy, {}, 0, 0};
}

constexpr CatalogueRow HintRow(int number, std::string_view key, std::string_view control, DialogPage page)
{
    return FlagRow(number, OwnIni, "Hints", key, control, page, Spelling::OneZero, SettingWriter::HintSwitch);
}

constexpr CatalogueRow ChoiceRow(int number, SettingFile file, std::string_view section, std::string_view key,
                                 std::string_view control, DialogPage page, std::span<const std::string_view> items)
{
    return {number, file, section, key, control, page, Choice, {}, 0, std::nullopt, SettingWriter::OkButton, items,
            0, 0};
}

constexpr CatalogueRow ColourRow(int number, std::string_view key, std::string_view control)
{
    return {number, WinIni, "windows help", key, control, HelpTextSettings, Colour, ColourDefault, 0,
            std::nullopt, SettingWriter::OkButton, {}, 0, 0};
}

constexpr std::array<CatalogueRow, CatalogueSize> Rows = {
    TextRow(1, WinIni, "windows", "load", "Edit1", Windows),
    TextRow(2, WinIni, "windows", "run", "Edit2", Windows),
    TextRow(3, WinIni, "windows", "programs", "Edit3", Windows),
    TextRow(4, SystemIni, "boot", "shell", "EDIT_SHELL", System),
    FlagRow(5, WinIni, "windows", "beep", "EnableWarning", Windows, Spelling::YesNo),
    FlagRow(6, SystemIni, "NonWindowsApp", "DisablePositionSave", "CB_EDPS", System, Spelling::TrueFalse),
    FlagRow(7, SystemIni, "NonWindowsApp", "FontChangeEnable", "CB_EDFC", System, Spelling::TrueFalse),
    FlagRow(8, SystemIni, "NonWindowsApp", "MouseinDosBox", "CB_EMIDW", System, Spelling::TrueFalse),
    FlagRow(9, SystemIni, "386Enh", "AllVMsExclusive", "CB_AVME", System, Spelling::TrueFalse),
    FlagRow(10, SystemIni, "386Enh", "DOSPromptExitInstruc", "CB_EDEI", System, Spelling::TrueFalse),
    FlagRow(11, SystemIni, "386Enh", "FileSysChange", "CB_EFSCN", System, Spelling::TrueFalse),
    FlagRow(12, SystemIni, "386Enh", "LocalReboot", "CB_ELR", System, Spelling::OnOff),
    FlagRow(13, ProgmanIni, "Restrictions", "NoRun", "CB_DFRO", ProgramManager, Spelling::OneZero),
    FlagRow(14, ProgmanIni, "Restrictions", "NoFileMenu", "CB_HFMI", ProgramManager, Spelling::OneZero),
    FlagRow(15, ProgmanIni, "Restrictions", "NoClose", "CB_DWE", ProgramManager, Spelling::OneZero),
    FlagRow(16, ProgmanIni, "Restrictions", "NoSaveSettings", "CB_DSS", ProgramManager, Spelling::OneZero),
    HintRow(17, "Windows", "Hints1", Windows),
    HintRow(18, "System", "Hints2", System),
    HintRow(19, "Progman", "Hints3", ProgramManager),
    HintRow(20, "Help", "Hints4", HelpTextSettings),
    CatalogueRow{21, SystemIni, "NonWindowsApp", "ScreenLines", "SPIN_DSL", System, Number, {}, 0, std::nullopt,
                 SettingWriter::OkButton, {}, 0, 0},
    ChoiceRow(22, WinIni, "windows", "MenuDropAlignment", "MenuDrop", Windows, MenuDropItems),
    ChoiceRow(23, ProgmanIni, "Restrictions", "EditLevel", "RG_FILEPRIV", ProgramManager, EditLevelItems),
    ColourRow(24, "jumpcolor", "RB_jumpcolor"),
    ColourRow(25, "macrocolor", "RB_macrocolor"),
    ColourRow(26, "popupcolor", "RB_popupcolor"),
    ColourRow(27, "IFjumpcolor", "RB_IFjumpcolor"),
    ColourRow(28, "IFpopupcolor", "RB_IFpopupcolor"),
    CatalogueRow{29, SystemParameters, {}, {}, "CB_IconWrap", Windows, SystemFlag, {}, 0, std::nullopt,
                 SettingWriter::OkButton, {}, win::SPI_GETICONTITLEWRAP, win::SPI_SETICONTITLEWRAP},
};

} // namespace

const std::array<CatalogueRow, CatalogueSize>& SettingsCatalogue()
{
    return Rows;
}

} // namespace velmora
