// The settings the dialog edits, as one table: where each lives, which control shows it,
// how it is read and how it is written back. Loading and applying both walk it in order.
#pragma once

#include "settings/FlagText.h"
#include "settings/ProfileFiles.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velmora {

enum class SettingKind {
    Text,       // edit box: read with default "*NONE", written as edited
    Flag,       // check box: read with default "0", on by FlagIsOn, written in the row's spelling
    Number,     // spin edit: read as a number with default 0, written in decimal
    Choice,     // radio group: the item index, read as a number with default 0
    Colour,     // colour button: the colour text, default "000 128 000"
    SystemFlag, // check box: a system parameter, queried and set
};

enum class SettingWriter {
    OkButton,   // written back, every row in order, when the user presses OK
    HintSwitch, // written by its page's hint switch the moment it is clicked, never by OK
};

enum class DialogPage { Windows, System, ProgramManager, HelpTextSettings };

// A row names the fields its kind uses; the others keep the values given here.
struct CatalogueRow {
    int number = 0; // 1-29, the order of loading and applying
    SettingFile file = SettingFile::WinIni;
    std::string_view section{}; // as written to the file; empty for the system flag
    std::string_view key{};
    std::string_view control{}; // the dialog's control name
    DialogPage page = DialogPage::Windows;
    SettingKind kind = SettingKind::Text;
    std::string_view defaultText{};         // text, flag and colour rows
    std::int32_t defaultNumber = 0;         // number and choice rows
    std::optional<FlagSpelling> spelling{}; // flag rows
    SettingWriter writtenBy = SettingWriter::OkButton;
    std::span<const std::string_view> items{}; // choice rows: the item texts by index
    std::int32_t minimum = 0;                  // number rows: the spin edit's limits
    std::int32_t maximum = 0;
    bool lowerCase = false;   // text rows: the edit box holds its text in lower case
    unsigned queryAction = 0; // system flag: the query and the set actions
    unsigned setAction = 0;
    std::string_view keptInSection{}; // system flag: the WIN.INI line where the system keeps it
    std::string_view keptInKey{};
};

inline constexpr std::size_t CatalogueSize = 29;

inline constexpr std::array<std::string_view, 2> MenuDropItems = {"Align Right", "Align Left"};
inline constexpr std::array<std::string_view, 5> EditLevelItems = {
    "None", "Disable Creation of Groups", "Disable Creation of Groups and Items",
    "Disable Editing of Item Command Lines", "Disable all desktop editing privledges"};

// The DOS window's screen lines the spin edit allows.
inline constexpr std::int32_t ScreenLinesMinimum = 10;
inline constexpr std::int32_t ScreenLinesMaximum = 60;

inline constexpr std::string_view TextDefault = "*NONE";
inline constexpr std::string_view FlagDefault = "0";
inline constexpr std::string_view ColourDefault = "000 128 000";

const std::array<CatalogueRow, CatalogueSize>& SettingsCatalogue();

} // namespace velmora
