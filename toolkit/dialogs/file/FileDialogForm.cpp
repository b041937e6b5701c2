// The "Open" dialog's form. Its layout follows Windows 3.1's dialog template, converted
// from dialog units at MS Sans Serif 8 point (1.5 pixels across, 1.625 down), in the bold
// face Windows 3.1 dialogs used.
#include "toolkit/dialogs/file/FileDialogForm.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/CheckBox.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/StaticText.h"
#include "toolkit/core/MeasuringCanvas.h"
#include "toolkit/dialogs/MessageBox.h"
#include "toolkit/dialogs/file/FileDialogDirectoryList.h"
#include "toolkit/dialogs/file/FileDialogListing.h"

#include <algorithm>
#include <cctype>

namespace velmora {
namespace {

// Builds the dialog from a layout table, fills it from the caller's settings and turns what is
// typed or picked into a path. Execute runs Start and then the modal loop, and hands back choice_,
// which Choose fills just before it closes the form with mrOk. Typed text and double-clicked files
// both go through Accept, which sorts them into a pattern, a directory to open or a file for
// Choose to check. ChangeDirectory brings the lists, the path text and the drive box into line
// with directory_. A refused entry goes to Complain, which leaves the dialog open.
constexpr std::string_view FileNotFound = "File not found.\nPlease verify the correct filename was given.";
constexpr std::string_view PathNotFound = "Path not found.\nPlease verify the correct path was given.";
constexpr std::string_view InvalidName = "The above filename is invalid.";
constexpr std::string_view PathTooLong = "The path is too long.\nPlease choose a shorter path or name.";

std::string CannotReadDrive(char drive)
{
    return "Cannot read from drive " + LowerDosName(std::string(1, drive)) + ":.";
}

LayoutProperty At(std::string_view name, int value)
{
    return {name, value};
}

ComponentLayout Control(std::string_view className, std::string_view name, int left, int top, int width, int height,
                        std::vector<LayoutProperty> more = {})
{
    return {className, name, velmora::At(left, top, width, height, std::move(more)), {}};
}

ComponentLayout Caption(std::string_view name, int left, int top, std::string_view caption)
{
    return {"TLabel", name, {At("Left", left), At("Top", top), {"Caption", caption}}, {}};
}

const ComponentLayout& DialogLayout()
{
    // The names here are looked up again elsewhere: control names by the constructor and
    // LabelTargets, handler names by the table in Handler. Rename them together. The OK button has
    // no ModalResult, because its click may only open a directory or end in a complaint.
    static const ComponentLayout layout{
        "TFileDialogForm",
        "FileDialog",
        {{"Caption", std::string_view("Open")}, At("ClientWidth", 396), At("ClientHeight", 218), {"Font.Bold", true}},
        {
            Caption("FileNameLabel", 9, 10, "File &Name:"),
            Control("TEdit", "FileName", 9, 26, 135, 20, {At("TabOrder", 0)}),
            Control("TListBox", "FileList", 9, 52, 135, 108,
                    {At("TabOrder", 1),
                     {"OnClick", Handler{"FileListClick"}},
                     {"OnDblClick", Handler{"FileListDblClick"}}}),
            Caption("DirectoriesLabel", 165, 10, "&Directories:"),
            // The path is a text window of its own, so that a dump shows it.
            Control("TStaticText", "Directory", 165, 29, 138, 16),
            Control("TDirectoryListBox", "DirectoryList", 165, 52, 138, 108,
                    {At("TabOrder", 2), {"OnDblClick", Handler{"DirectoryListDblClick"}}}),
            Caption("FileTypeLabel", 9, 169, "List Files of &Type:"),
            Control("TComboBox", "FileType", 9, 185, 135, 21,
                    {At("TabOrder", 3), {"OnChange", Handler{"FileTypeChange"}}}),
            Caption("DrivesLabel", 165, 169, "Dri&ves:"),
            Control("TComboBox", "Drive", 165, 185, 138, 21, {At("TabOrder", 4), {"OnChange", Handler{"DriveChange"}}}),
            Control("TButton", "OKButton", 312, 10, 75, 23,
                    {{"Caption", std::string_view("OK")},
                     {"Default", true},
                     At("TabOrder", 5),
                     {"OnClick", Handler{"OKButtonClick"}}}),
            Control("TButton", "CancelButton", 312, 39, 75, 23,
                    {{"Caption", std::string_view("Cancel")},
                     {"Cancel", true},
                     At("ModalResult", mrCancel),
                     At("TabOrder", 6)}),
            Control("TCheckBox", "ReadOnly", 312, 111, 78, 20,
                    {{"Caption", std::string_view("&Read Only")}, At("TabOrder", 7)}),
        }};
    return layout;
}

// The control each label's letter leads to.
struct LabelTarget {
    // Lower case, since DialogChar folds the typed letter before it compares.
    char letter;
    std::string_view control;
};

// Each letter must be the one after the "&" in its label's caption: "Dri&ves:" goes with 'v'.
constexpr LabelTarget LabelTargets[]{
    {'n', "FileName"},
    {'d', "DirectoryList"},
    {'t', "FileType"},
    {'v', "Drive"},
};

std::string Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

// The text up to and including its last separator, and the rest.
std::pair<std::string_view, std::string_view> SplitLastName(std::string_view text)
{
    // "c:\dos\*.txt" gives "c:\dos\" and "*.txt", and "a:" gives "a:" and an empty name. Both
    // parts are views into the argument, so its text must outlive them.
    std::size_t split = text.find_last_of("\\/:");
    if (split == std::string_view::npos)
        return {{}, text};
    return {text.substr(0, split + 1), text.substr(split + 1)};
}

// Copies all names but the last, so C:\DOS\A.TXT gives C:\DOS. A root has no names and gives
// itself.
DosPath ParentOf(const DosPath& path)
{
    DosPath parent = *DosPath::Root(path.Drive());
    const std::vector<std::string>& names = path.Names();
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        parent = *parent.Child(names[i]);
    return parent;
}

// The path as it fits the width: whole, or with the directories after the drive's root
// left out from the first on, "c:\...\system", as Windows 3.1 shortens it.
std::string FitPath(const std::string& path, int width, const TFont& font)
{
    TMeasuringCanvas canvas(font);
    auto fits = [&](const std::string& text) { return canvas.CaptionSize(text).cx <= width; };
    if (fits(path) || path.size() <= 3)
        return path;
    std::string root = path.substr(0, 3);
    std::size_t from = 3;
    // Each turn drops one more directory: "c:\windows\system" first becomes "c:\...\system". If no
    // form fits, the one with just the last name is returned although it is too wide.
    for (std::size_t next = path.find('\\', from); next != std::string::npos; next = path.find('\\', from)) {
        from = next + 1;
        std::string shortened = root + "...\\" + path.substr(from);
        if (fits(shortened))
            return shortened;
    }
    return root + "...\\" + path.substr(from);
}

} // namespace

TFileDialogForm::TFileDialogForm(const FileDialogSettings& settings)
    : TForm(nullptr), settings_(settings), directory_(settings.directory)
{
    // The layout creates the controls, so the lookups below can only follow it.
    ReadLayout(DialogLayout());
    fileName_ = &Component<TEdit>("FileName");
    directoryText_ = &Component<TStaticText>("Directory");
    fileList_ = &Component<TListBox>("FileList");
    directoryList_ = &Component<TDirectoryListBox>("DirectoryList");
    fileType_ = &Component<TComboBox>("FileType");
    drive_ = &Component<TComboBox>("Drive");
    readOnly_ = &Component<TCheckBox>("ReadOnly");
}

const ComponentClass& TFileDialogForm::StaticClass()
{
    // There is no factory here, as the constructor needs settings that a factory given just an
    // owner could not supply.
    static const ComponentClass formClass{"TFileDialogForm", nullptr};
    return formClass;
}

const ComponentClass& TFileDialogForm::Class() const
{
    return StaticClass();
}

std::function<void()> TFileDialogForm::Handler(std::string_view name)
{
    static const THandlerTable<TFileDialogForm> handlers{
        {"OKButtonClick", &TFileDialogForm::OKButtonClick},
        {"FileListClick", &TFileDialogForm::FileListClick},
        {"FileListDblClick", &TFileDialogForm::FileListDblClick},
        {"DirectoryListDblClick", &TFileDialogForm::DirectoryListDblClick},
        {"FileTypeChange", &TFileDialogForm::FileTypeChange},
        {"DriveChange", &TFileDialogForm::DriveChange},
    };
    return FindHandler<TFileDialogForm>(*this, name, handlers);
}

bool TFileDialogForm::DialogChar(char letter)
{
    char folded = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    for (const LabelTarget& target : LabelTargets)
        if (target.letter == folded) {
            // The letter counts as handled even when its control cannot take the focus, so it does
            // not go on to TForm.
            auto& control = Component<TWinControl>(target.control);
            if (control.CanFocus())
                control.SetFocus();
            return true;
        }
    return TForm::DialogChar(letter);
}

std::optional<FileDialogChoice> TFileDialogForm::Execute()
{
    Start();
    if (ShowModal() != mrOk)
        return std::nullopt;
    return choice_;
}

// The filters, pattern_ and drives_ are set up before ChangeDirectory runs, because it lists files
// by the pattern and looks the drive up in drives_.
void TFileDialogForm::Start()
{
    SetCaption(settings_.title);
    std::vector<std::string> descriptions;
    for (const FileFilter& filter : settings_.filters)
        descriptions.push_back(filter.description);
    fileType_->SetItems(std::move(descriptions));
    // An index past the end falls back to the last filter: 7 with three filters gives 2. The inner
    // max keeps the subtraction from wrapping below zero when there are no filters.
    std::size_t filterIndex = std::min(settings_.filterIndex, std::max<std::size_t>(settings_.filters.size(), 1) - 1);
    fileType_->SetItemIndex(static_cast<int>(filterIndex));
    pattern_ = settings_.filters.empty() ? "*.*" : LowerDosName(settings_.filters[filterIndex].patterns);

    drives_ = MappedDrives();
    std::vector<std::string> driveTexts;
    for (char drive : drives_)
        driveTexts.push_back(DriveText(drive));
    drive_->SetItems(std::move(driveTexts));

    readOnly_->SetVisible(settings_.showReadOnly);
    readOnly_->SetChecked(settings_.readOnly);

    // The caller's file name may carry a directory. If that exists, it replaces the starting
    // directory and only the last part stays as the name; otherwise the name is kept whole.
    std::string name = settings_.fileName;
    auto [directoryPart, namePart] = SplitLastName(name);
    if (!directoryPart.empty()) {
        std::optional<DosPath> start = DosPath::Parse(directoryPart, &directory_);
        if (start && DirectoryExists(*start)) {
            directory_ = *start;
            // namePart is a view into name, so it is copied out before name is overwritten.
            name = std::string(namePart);
        }
    }
    // A wildcard in the given name takes the place of the filter's pattern.
    if (HasWildcard(name))
        pattern_ = LowerDosName(name);
    ChangeDirectory(directory_);
    if (name.empty() || HasWildcard(name))
        ShowPatternInEdit();
    else
        fileName_->SetText(name);
    fileName_->SelectAll();
    SetActiveControl(fileName_);
}

void TFileDialogForm::OKButtonClick()
{
    int selected = directoryList_->ItemIndex();
    // With the focus in the directory list, OK opens the selected folder. The current directory's
    // own row is left out, since opening it would change nothing, and the file name is accepted
    // instead.
    if (ActiveControl() == directoryList_ && selected >= 0 && selected != directoryList_->CurrentIndex()) {
        ChangeDirectory(directoryList_->PathOf(selected));
        return;
    }
    Accept(fileName_->Text());
}

void TFileDialogForm::FileListClick()
{
    int index = fileList_->ItemIndex();
    if (index >= 0)
        fileName_->SetText(fileList_->Items()[static_cast<std::size_t>(index)]);
}

void TFileDialogForm::FileListDblClick()
{
    // Accept reads the edit box, so the row's name has to be put there first.
    FileListClick();
    Accept(fileName_->Text());
}

void TFileDialogForm::DirectoryListDblClick()
{
    int index = directoryList_->ItemIndex();
    if (index >= 0)
        ChangeDirectory(directoryList_->PathOf(index));
}

void TFileDialogForm::FileTypeChange()
{
    int index = fileType_->ItemIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= settings_.filters.size())
        return;
    pattern_ = LowerDosName(settings_.filters[static_cast<std::size_t>(index)].patterns);
    RefreshFiles();
    // A plain name the user has typed is kept; only an empty box or an old pattern gives way to
    // the new one.
    std::string typed = Trimmed(fileName_->Text());
    if (typed.empty() || HasWildcard(typed))
        ShowPatternInEdit();
}

void TFileDialogForm::DriveChange()
{
    int index = drive_->ItemIndex();
    if (index < 0)
        return;
    // drives_ is searched in lower case by ChangeDirectory, whereas the paths and the remembered
    // directories are looked up here by the capital letter.
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drives_[static_cast<std::size_t>(index)])));
    DosPath target = *DosPath::Root(letter);
    // Going back to a drive returns to the directory last shown on it, or to the root if that
    // directory is gone.
    if (auto remembered = driveDirectories_.find(letter);
        remembered != driveDirectories_.end() && DirectoryExists(remembered->second))
        target = remembered->second;
    if (!DirectoryExists(target)) {
        Complain({}, CannotReadDrive(letter));
        // The drive box already shows the refused drive; showing the old directory again sets it
        // back.
        ChangeDirectory(directory_);
        return;
    }
    ChangeDirectory(target);
}

void TFileDialogForm::Accept(std::string_view typed)
{
    std::string text = Trimmed(typed);
    if (text.empty())
        return;
    auto [directoryPart, namePart] = SplitLastName(text);
    // Patterns are taken out before parsing, and only the last part may hold one: "*.txt" and
    // "c:\dos\*.txt" are patterns, but "d*\a.txt" ends as an invalid name.
    if (HasWildcard(namePart) && !HasWildcard(directoryPart)) {
        ApplyPattern(directoryPart, namePart);
        return;
    }
    std::optional<DosPath> path = HasWildcard(text) ? std::nullopt : DosPath::Parse(text, &directory_);
    if (!path) {
        Complain(text, InvalidName);
        return;
    }
    // Directories are tested before files, so typing the name of an existing folder opens it
    // rather than choosing it.
    if (DirectoryExists(*path)) {
        ChangeDirectory(*path);
        ShowPatternInEdit();
        return;
    }
    // A root that does not exist means a drive that cannot be read. Stopping here also matters to
    // Choose, which takes the path's last name and so needs at least one.
    if (path->IsRoot()) {
        Complain({}, CannotReadDrive(path->Drive()));
        return;
    }
    Choose(*path, text);
}

void TFileDialogForm::ApplyPattern(std::string_view directoryPart, std::string_view pattern)
{
    if (!directoryPart.empty()) {
        // The directory is checked before anything changes, so a bad one leaves both the listing
        // and pattern_ as they were.
        std::optional<DosPath> directory = DosPath::Parse(directoryPart, &directory_);
        if (!directory || !DirectoryExists(*directory)) {
            Complain(LowerDosName(directoryPart), PathNotFound);
            return;
        }
        ChangeDirectory(*directory);
    }
    pattern_ = LowerDosName(pattern);
    // ChangeDirectory, if it ran, listed the files by the earlier pattern, so they are listed
    // again.
    RefreshFiles();
    ShowPatternInEdit();
}

void TFileDialogForm::Choose(const DosPath& path, const std::string& typed)
{
    DosPath chosen = path;
    // With the default extension "txt", "readme" becomes "readme.txt", while "readme.doc" keeps
    // its own. If the longer name is refused by Child, the path stays as typed.
    if (!settings_.defaultExtension.empty() && path.Names().back().find('.') == std::string::npos)
        if (std::optional<DosPath> extended =
                ParentOf(path).Child(path.Names().back() + "." + settings_.defaultExtension))
            chosen = *extended;
    std::string full = LowerDosName(chosen.Text());
    bool mustExist = settings_.pathMustExist || settings_.fileMustExist;
    // The directory is checked before the file, so that a wrong folder is reported as a path
    // problem and not as a missing file.
    if (mustExist && !DirectoryExists(ParentOf(chosen))) {
        Complain(full, PathNotFound);
        return;
    }
    if (settings_.fileMustExist && !FileExists(chosen)) {
        Complain(full, FileNotFound);
        return;
    }
    // The limit applies to the full path with any added extension, not to the typed text; a path
    // of exactly maxPathLength characters passes.
    if (full.size() > settings_.maxPathLength) {
        Complain(typed, PathTooLong);
        return;
    }
    // The filter index is -1 when nothing is selected, for instance without filters, and is then
    // given as 0.
    choice_ = FileDialogChoice{full, static_cast<std::size_t>(std::max(0, fileType_->ItemIndex())),
                               readOnly_->Checked(), ParentOf(chosen)};
    SetModalResult(mrOk);
}

void TFileDialogForm::ChangeDirectory(const DosPath& directory)
{
    directory_ = directory;
    // Remembered for DriveChange, which comes back here when the drive is picked again.
    driveDirectories_.insert_or_assign(directory.Drive(), directory);
    directoryList_->SetDirectory(directory);
    directoryText_->SetCaption(FitPath(LowerDosName(directory.Text()), directoryText_->Width(), Font()));
    // drives_ holds lower-case letters, hence the folding. A directory on a drive that is not in
    // the list leaves the box without a selection.
    auto drive = std::find(drives_.begin(), drives_.end(), std::tolower(static_cast<unsigned char>(directory.Drive())));
    drive_->SetItemIndex(drive == drives_.end() ? -1 : static_cast<int>(drive - drives_.begin()));
    RefreshFiles();
}

void TFileDialogForm::RefreshFiles()
{
    fileList_->SetItems(ListFiles(directory_, pattern_));
}

void TFileDialogForm::ShowPatternInEdit()
{
    fileName_->SetText(pattern_);
    // With the pattern selected, the next typed character replaces it.
    fileName_->SelectAll();
}

void TFileDialogForm::Complain(const std::string& subject, std::string_view problem)
{
    std::string text = subject.empty() ? std::string(problem) : subject + "\n" + std::string(problem);
    win::MessageBox(Handle(), text, Caption(), win::MB_OK | win::MB_ICONEXCLAMATION);
    // The focus moves once the message box has closed, so the user can correct the name at once.
    fileName_->SetFocus();
    fileName_->SelectAll();
}

} // namespace velmora
