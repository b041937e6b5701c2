// Reading one catalogue row into its control and writing it back: the small loaders and
// savers of each kind of setting, each taking the control, the section, the key and the
// profile handle, and the walk over a row that picks the right one.
#pragma once

#include "settings/FlagText.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsCatalogue.h"

#include <string>
#include <string_view>

namespace velmora {

class TCheckBox;
class TComponent;
class TEdit;
class TRadioButton;
class TRadioGroup;
class TSpinEdit;

// The text read ("*NONE" when absent), unchanged. True when the stored text was longer
// than the edit can hold and was cut.
bool LoadText(TEdit& edit, std::string_view section, std::string_view key, const ProfileFile& profile);
void LoadFlag(TCheckBox& box, std::string_view section, std::string_view key, const ProfileFile& profile);
// 25 for a number of 0 or less, else the number brought into the spin edit's limits.
void LoadNumber(TSpinEdit& spin, std::string_view section, std::string_view key, const ProfileFile& profile);
// The number's low 16 bits as a signed item index, limited as the radio group limits it.
void LoadChoice(TRadioGroup& group, std::string_view section, std::string_view key, const ProfileFile& profile);
// Throws EConvertError for a stored text that is no colour; the button keeps its colour.
void LoadHelpColor(TRadioButton& button, std::string_view section, std::string_view key, const ProfileFile& profile);

void SaveText(const TEdit& edit, std::string_view section, std::string_view key, const ProfileFile& profile);
void SaveFlag(const TCheckBox& box, std::string_view section, std::string_view key, const ProfileFile& profile,
              FlagSpelling spelling);
// The spin edit's value brought into its limits, as leaving the box would.
void SaveNumber(const TSpinEdit& spin, std::string_view section, std::string_view key, const ProfileFile& profile);
void SaveChoice(const TRadioGroup& group, std::string_view section, std::string_view key, const ProfileFile& profile);
void SaveHelpColor(const TRadioButton& button, std::string_view section, std::string_view key,
                   const ProfileFile& profile);

// A profile row (not the system flag) read into the form's control of that name. True
// when the row is loaded as stored; false when its text was cut to fit.
bool LoadRow(TComponent& form, const CatalogueRow& row);
void SaveRow(TComponent& form, const CatalogueRow& row);

// What the row's control holds now, as text, so that a change can be told.
std::string RowControlState(TComponent& form, const CatalogueRow& row);

} // namespace velmora
