// GetOpenFileName: the record read into the dialog's settings, the dialog run, and the
// choice written back into the caller's buffer.
#include "toolkit/dialogs/file/OpenFileName.h"

#include "platform/kernel/Task.h"
#include "platform/kernel/WindowsDirectory.h"
#include "toolkit/core/Application.h"
#include "toolkit/dialogs/file/FileDialogForm.h"
#include "toolkit/dialogs/file/FileDialogListing.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace velmora {
namespace {

// Runs the dialog for a caller's record: checks the record, reads it into settings, runs the form
// and writes the choice back into the caller's memory. Two things outlive a call: a directory for
// each task, and one error code shared by all tasks. The checks must come first, since reading and
// writing the record rely on a non-null buffer of non-zero size.
std::map<win::HTASK, DosPath>& TaskDirectories()
{
    static std::map<win::HTASK, DosPath> directories;
    return directories;
}

win::DWORD& LastError()
{
    static win::DWORD error = 0;
    return error;
}

// The pairs of a filter list: description, patterns, ... ending at an empty text.
std::vector<FileFilter> ReadFilters(const char* list)
{
    std::vector<FileFilter> filters;
    if (!list)
        return filters;
    while (*list) {
        std::string description = list;
        // Steps over the text and its NUL: for "Programs\0*.exe\0\0" the pointer moves 9, then 6,
        // and rests on the closing NUL.
        list += description.size() + 1;
        // A description with no patterns after it ends the list and is dropped.
        if (!*list)
            break;
        std::string patterns = list;
        list += patterns.size() + 1;
        filters.push_back({std::move(description), std::move(patterns)});
    }
    return filters;
}

DosPath StartDirectory(const win::OPENFILENAME& record)
{
    if (record.lpstrInitialDir && *record.lpstrInitialDir) {
        DosPath current = TaskCurrentDirectory();
        std::optional<DosPath> given = DosPath::Parse(record.lpstrInitialDir, &current);
        // A directory that cannot be parsed or does not exist is passed over for the task's
        // current one.
        if (given && DirectoryExists(*given))
            return *given;
    }
    return TaskCurrentDirectory();
}

FileDialogSettings ReadSettings(const win::OPENFILENAME& record)
{
    FileDialogSettings settings(StartDirectory(record));
    if (record.lpstrTitle)
        settings.title = record.lpstrTitle;
    settings.filters = ReadFilters(record.lpstrFilter);
    // The record counts from 1, the settings from 0: 3 becomes 2. Zero is kept at 0, as
    // subtracting would wrap the unsigned value.
    settings.filterIndex = record.nFilterIndex > 0 ? record.nFilterIndex - 1 : 0;
    // The length is bounded by nMaxFile, so a buffer without a NUL is not read past its end.
    settings.fileName.assign(record.lpstrFile, strnlen(record.lpstrFile, record.nMaxFile));
    settings.readOnly = (record.Flags & win::OFN_READONLY) != 0;
    settings.showReadOnly = (record.Flags & win::OFN_HIDEREADONLY) == 0;
    settings.pathMustExist = (record.Flags & win::OFN_PATHMUSTEXIST) != 0;
    settings.fileMustExist = (record.Flags & win::OFN_FILEMUSTEXIST) != 0;
    // Leaves room for the NUL: an 80-byte buffer takes 79 characters. WriteChoice copies without
    // checking and relies on this limit.
    settings.maxPathLength = record.nMaxFile - 1;
    if (record.lpstrDefExt)
        settings.defaultExtension = LowerDosName(record.lpstrDefExt);
    return settings;
}

void WriteChoice(win::OPENFILENAME& record, const FileDialogChoice& choice)
{
    std::memcpy(record.lpstrFile, choice.path.c_str(), choice.path.size() + 1);
    // For "c:\windows\win.ini" the name starts at 11 and the extension at 15. Searching for the
    // dot from the name on ignores dots in directories; without one the extension offset points at
    // the closing NUL.
    std::size_t nameAt = choice.path.find_last_of('\\') + 1;
    std::size_t dot = choice.path.find('.', nameAt);
    record.nFileOffset = static_cast<win::WORD>(nameAt);
    record.nFileExtension = static_cast<win::WORD>(dot == std::string::npos ? choice.path.size() : dot + 1);
    if (record.lpstrFileTitle && record.nMaxFileTitle > 0) {
        std::string title = choice.path.substr(nameAt, record.nMaxFileTitle - 1);
        std::memcpy(record.lpstrFileTitle, title.c_str(), title.size() + 1);
    }
    record.nFilterIndex = static_cast<win::DWORD>(choice.filterIndex + 1);
    if (choice.readOnly)
        record.Flags |= win::OFN_READONLY;
    else
        record.Flags &= ~win::OFN_READONLY;
    if ((record.Flags & win::OFN_NOCHANGEDIR) == 0)
        SetTaskCurrentDirectory(choice.directory);
}

} // namespace

DosPath TaskCurrentDirectory()
{
    auto found = TaskDirectories().find(win::GetCurrentTask());
    if (found != TaskDirectories().end())
        return found->second;
    // The fallback is not stored, so a task has no entry until a directory is set for it.
    return WindowsDirectory();
}

void SetTaskCurrentDirectory(const DosPath& directory)
{
    TaskDirectories().insert_or_assign(win::GetCurrentTask(), directory);
}

} // namespace velmora

namespace win {

BOOL GetOpenFileName(OPENFILENAME* openFileName)
{
    using namespace velmora;
    // Cleared before anything else, so that after a cancel CommDlgExtendedError answers 0 and not
    // an earlier call's error.
    LastError() = 0;
    if (!openFileName || openFileName->lStructSize != sizeof(OPENFILENAME)) {
        LastError() = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!openFileName->lpstrFile || openFileName->nMaxFile == 0 || !Application) {
        LastError() = CDERR_INITIALIZATION;
        return FALSE;
    }
    std::optional<FileDialogChoice> choice;
    try {
        auto form = std::make_unique<TFileDialogForm>(ReadSettings(*openFileName));
        choice = form->Execute();
    } catch (const std::exception&) {
        // The dialog could not be made (a font missing, say): answered as Windows does.
        LastError() = CDERR_INITIALIZATION;
        return FALSE;
    }
    // Cancelled: the record and the task's directory stay as they were.
    if (!choice)
        return FALSE;
    WriteChoice(*openFileName, *choice);
    return TRUE;
}

DWORD CommDlgExtendedError()
{
    return velmora::LastError();
}

} // namespace win
