// The loaders and savers of the catalogue's rows.
#include "settings/SettingRows.h"

#include "platform/kernel/PrivateProfile.h"
#include "settings/HelpColor.h"
#include "settings/NumberText.h"
#include "settings/SettingValues.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Edit.h"
#include "toolkit/RadioButton.h"
#include "toolkit/RadioGroup.h"
#include "toolkit/SpinEdit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr std::size_t LongestTextRead = ProfileFile::ReadBufferSize - 1;

// Whether a text read at the longest a read gives back was cut: a larger buffer tells.
// Only such a text can have been, so the second read is paid for no other.
bool IsCut(const std::string& text, std::string_view section, std::string_view key, const ProfileFile& profile)
{
    if (text.size() < LongestTextRead)
        return false;
    constexpr int Larger = ProfileFile::ReadBufferSize * 4;
    std::vector<char> buffer(Larger);
    std::string sectionName(section.substr(0, ProfileFile::MaximumName));
    std::string keyName(key.substr(0, ProfileFile::MaximumName));
    int length = win::GetPrivateProfileString(sectionName.c_str(), keyName.c_str(), "", buffer.data(), Larger,
                                              profile.Path().c_str());
    return static_cast<std::size_t>(length) > LongestTextRead;
}

} // namespace

bool LoadText(TEdit& edit, std::string_view section, std::string_view key, const ProfileFile& profile)
{
    std::string text = profile.ReadText(section, key, TextDefault);
    edit.SetText(text);
    return IsCut(text, section, key, profile);
}

void LoadFlag(TCheckBox& box, std::string_view section, std::string_view key, const ProfileFile& profile)
{
    box.SetChecked(FlagIsOn(profile.ReadText(section, key, FlagDefault)));
}

void LoadNumber(TSpinEdit& spin, std::string_view section, std::string_view key, const ProfileFile& profile)
{
    spin.SetValue(ShownNumber(profile.ReadNumber(section, key, 0)));
}

void LoadChoice(TRadioGroup& group, std::string_view section, std::string_view key, const ProfileFile& profile)
{
    group.SetItemIndex(ChoiceIndex(profile.ReadNumber(section, key, 0)));
}

void LoadHelpColor(TRadioButton& button, std::string_view section, std::string_view key, const ProfileFile& profile)
{
    button.SetColor(ReadHelpColor(profile, section, key));
}

void SaveText(const TEdit& edit, std::string_view section, std::string_view key, const ProfileFile& profile)
{
    profile.WriteText(section, key, edit.Text());
}

void SaveFlag(const TCheckBox& box, std::string_view section, std::string_view key, const ProfileFile& profile,
              FlagSpelling spelling)
{
    profile.WriteText(section, key, FlagText(spelling, box.Checked()));
}

void SaveNumber(const TSpinEdit& spin, std::string_view section, std::string_view key, const ProfileFile& profile)
{
    profile.WriteNumber(section, key, spin.CheckValue(spin.Value()));
}

void SaveChoice(const TRadioGroup& group, std::string_view section, std::string_view key, const ProfileFile& profile)
{
    profile.WriteNumber(section, key, group.ItemIndex());
}

void SaveHelpColor(const TRadioButton& button, std::string_view section, std::string_view key,
                   const ProfileFile& profile)
{
    WriteHelpColor(profile, section, key, button.Color());
}

bool LoadRow(TComponent& form, const CatalogueRow& row)
{
    const ProfileFile& profile = *ProfileHandle(row.file);
    switch (row.kind) {
    case SettingKind::Text:
        return !LoadText(form.Component<TEdit>(row.control), row.section, row.key, profile);
    case SettingKind::Flag:
        LoadFlag(form.Component<TCheckBox>(row.control), row.section, row.key, profile);
        return true;
    case SettingKind::Number:
        LoadNumber(form.Component<TSpinEdit>(row.control), row.section, row.key, profile);
        return true;
    case SettingKind::Choice:
        LoadChoice(form.Component<TRadioGroup>(row.control), row.section, row.key, profile);
        return true;
    case SettingKind::Colour:
        LoadHelpColor(form.Component<TRadioButton>(row.control), row.section, row.key, profile);
        return true;
    case SettingKind::SystemFlag:
        break;
    }
    return false;
}

void SaveRow(TComponent& form, const CatalogueRow& row)
{
    const ProfileFile& profile = *ProfileHandle(row.file);
    switch (row.kind) {
    case SettingKind::Text:
        SaveText(form.Component<TEdit>(row.control), row.section, row.key, profile);
        break;
    case SettingKind::Flag:
        SaveFlag(form.Component<TCheckBox>(row.control), row.section, row.key, profile, *row.spelling);
        break;
    case SettingKind::Number:
        SaveNumber(form.Component<TSpinEdit>(row.control), row.section, row.key, profile);
        break;
    case SettingKind::Choice:
        SaveChoice(form.Component<TRadioGroup>(row.control), row.section, row.key, profile);
        break;
    case SettingKind::Colour:
        SaveHelpColor(form.Component<TRadioButton>(row.control), row.section, row.key, profile);
        break;
    case SettingKind::SystemFlag:
        break;
    }
}

std::string RowControlState(TComponent& form, const CatalogueRow& row)
{
    switch (row.kind) {
    case SettingKind::Text:
        return form.Component<TEdit>(row.control).Text();
    case SettingKind::Flag:
    case SettingKind::SystemFlag:
        return form.Component<TCheckBox>(row.control).Checked() ? "1" : "0";
    case SettingKind::Number:
        return FormatNumber(form.Component<TSpinEdit>(row.control).Value());
    case SettingKind::Choice:
        return FormatNumber(form.Component<TRadioGroup>(row.control).ItemIndex());
    case SettingKind::Colour:
        return FormatHelpColor(form.Component<TRadioButton>(row.control).Color());
    }
    return {};
}

} // namespace velmora
