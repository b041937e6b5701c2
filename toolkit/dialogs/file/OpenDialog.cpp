// The open dialog component: its properties turned into the common dialog's record.
#include "toolkit/dialogs/file/OpenDialog.h"

#include "toolkit/core/WinControl.h"
#include "toolkit/dialogs/file/OpenFileName.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace velmora {
namespace {

// Carries the component's properties into an OPENFILENAME record, runs GetOpenFileName on it and
// takes back the file name and the read-only state. Setters only store values; the record is built
// afresh in Execute, and its pointers lead to strings and a buffer that outlive the call.
struct OptionFlag {
    TOpenOption option;
    win::DWORD flag;
};

// The two sets of bits differ, so options cannot be passed on as they are: ofNoChangeDir is 4,
// which as a record flag would mean OFN_HIDEREADONLY.
constexpr std::array OptionFlags{
    OptionFlag{ofReadOnly, win::OFN_READONLY},           OptionFlag{ofHideReadOnly, win::OFN_HIDEREADONLY},
    OptionFlag{ofNoChangeDir, win::OFN_NOCHANGEDIR},     OptionFlag{ofPathMustExist, win::OFN_PATHMUSTEXIST},
    OptionFlag{ofFileMustExist, win::OFN_FILEMUSTEXIST},
};

// "Programs|*.exe|All|*.*" as the record wants it: each part NUL-terminated, then one
// more NUL.
std::string FilterList(std::string_view filter)
{
    std::string list(filter);
    std::replace(list.begin(), list.end(), '|', '\0');
    list += '\0';
    list += '\0';
    return list;
}

win::HWND OwnerWindow(const TComponent* owner)
{
    auto* control = dynamic_cast<const TWinControl*>(owner);
    return control ? control->ExistingHandle() : win::HWND{};
}

} // namespace

const ComponentClass& TOpenDialog::StaticClass()
{
    static const ComponentClass dialogClass{"TOpenDialog", [](TComponent* owner) { return new TOpenDialog(owner); }};
    return dialogClass;
}

const ComponentClass& TOpenDialog::Class() const
{
    return StaticClass();
}

const PropertyList& TOpenDialog::PublishedProperties() const
{
    // Extends the base class's list, so inherited properties stay available; it is built once, on
    // the first call.
    static const PropertyList list = TComponent::PublishedProperties().With({
        Write<TOpenDialog, std::string_view>("FileName", &TOpenDialog::SetFileName),
        Write<TOpenDialog, std::string_view>("Filter", &TOpenDialog::SetFilter),
        Write<TOpenDialog, int>("FilterIndex", &TOpenDialog::SetFilterIndex),
        Write<TOpenDialog, std::string_view>("InitialDir", &TOpenDialog::SetInitialDir),
        Write<TOpenDialog, int>("Options", &TOpenDialog::SetOptions),
        Write<TOpenDialog, std::string_view>("Title", &TOpenDialog::SetTitle),
    });
    return list;
}

void TOpenDialog::SetFileName(std::string_view name)
{
    // Execute copies the name into a buffer of MaxFileName + 1 bytes without a further check, so
    // this cut is what keeps the copy within bounds.
    fileName_ = name.substr(0, MaxFileName);
}

bool TOpenDialog::Execute()
{
    // Zero-filled, so the name copied in is terminated even at its full 79 characters.
    std::array<char, MaxFileName + 1> buffer{};
    std::memcpy(buffer.data(), fileName_.data(), fileName_.size());
    std::string filter = FilterList(filter_);
    win::OPENFILENAME record;
    record.hwndOwner = OwnerWindow(Owner());
    record.lpstrFilter = filter_.empty() ? nullptr : filter.c_str();
    record.nFilterIndex = static_cast<win::DWORD>(filterIndex_);
    record.lpstrFile = buffer.data();
    record.nMaxFile = static_cast<win::DWORD>(buffer.size());
    record.lpstrInitialDir = initialDir_.empty() ? nullptr : initialDir_.c_str();
    record.lpstrTitle = title_.empty() ? nullptr : title_.c_str();
    for (const OptionFlag& entry : OptionFlags)
        if (options_ & entry.option)
            record.Flags |= entry.flag;
    // On cancel or failure the properties keep the values they had before the call.
    if (!win::GetOpenFileName(&record))
        return false;
    fileName_ = buffer.data();
    // Set or cleared to follow the box, so the next run starts with the state the user left.
    if (record.Flags & win::OFN_READONLY)
        options_ |= ofReadOnly;
    else
        options_ &= ~static_cast<unsigned>(ofReadOnly);
    return true;
}

} // namespace velmora
