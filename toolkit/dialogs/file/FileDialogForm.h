// The form of the "Open" dialog: the file name edit over the files of the current
// directory that match the pattern, the directory list with the current path above it,
// the file types and the drives, OK, Cancel and the Read Only box. OK takes the name
// typed: a pattern filters the list, a directory is entered, a file name is chosen as a
// full path (relative names taken in the current directory).
#pragma once

#include "platform/kernel/DosPath.h"
#include "toolkit/core/Form.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class TButton;
class TCheckBox;
class TComboBox;
class TDirectoryListBox;
class TEdit;
class TListBox;
class TStaticText;

struct FileFilter {
    std::string description;
    std::string patterns; // "*.exe" or "*.exe;*.com"
};

struct FileDialogSettings {
    explicit FileDialogSettings(DosPath startDirectory) : directory(std::move(startDirectory)) {}

    std::string title = "Open";
    std::vector<FileFilter> filters;
    std::size_t filterIndex = 0; // from 0
    DosPath directory;
    // The name the edit starts with; a path in it names the starting directory, a
    // pattern the starting pattern.
    std::string fileName;
    bool readOnly = false;
    bool showReadOnly = true;
    bool pathMustExist = false;
    bool fileMustExist = false;
    // The longest path the caller can take; a longer one is refused, never cut.
    std::size_t maxPathLength = 0;
    std::string defaultExtension;
};

struct FileDialogChoice {
    std::string path; // full DOS path in lower case
    std::size_t filterIndex = 0;
    bool readOnly = false;
    DosPath directory;
};

class TFileDialogForm : public TForm {
public:
    explicit TFileDialogForm(const FileDialogSettings& settings);

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();

    // Runs the dialog modally; the file chosen, or nothing when it was cancelled.
    std::optional<FileDialogChoice> Execute();

    const DosPath& Directory() const { return directory_; }
    const std::string& Pattern() const { return pattern_; }

    // The letter of a label (with Alt, or alone) focuses the control the label names.
    bool DialogChar(char letter) override;

protected:
    std::function<void()> Handler(std::string_view name) override;

private:
    void OKButtonClick();
    void FileListClick();
    void FileListDblClick();
    void DirectoryListDblClick();
    void FileTypeChange();
    void DriveChange();

    void Start();
    void Accept(std::string_view typed);
    void ApplyPattern(std::string_view directoryPart, std::string_view pattern);
    void Choose(const DosPath& path, const std::string& typed);
    void ChangeDirectory(const DosPath& directory);
    void RefreshFiles();
    void ShowPatternInEdit();
    // Tells the user why OK did nothing and gives the edit the focus again.
    void Complain(const std::string& subject, std::string_view problem);

    FileDialogSettings settings_;
    DosPath directory_;
    std::string pattern_;
    std::vector<char> drives_;
    // Where the user last was on each drive during this run.
    std::map<char, DosPath> driveDirectories_;
    std::optional<FileDialogChoice> choice_;

    TEdit* fileName_ = nullptr;
    TListBox* fileList_ = nullptr;
    TStaticText* directoryText_ = nullptr;
    TDirectoryListBox* directoryList_ = nullptr;
    TComboBox* fileType_ = nullptr;
    TComboBox* drive_ = nullptr;
    TCheckBox* readOnly_ = nullptr;
};

} // namespace velmora
