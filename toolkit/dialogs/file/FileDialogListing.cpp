// Listing DOS directories for the file-open dialog, through the session's drive table.
#include "toolkit/dialogs/file/FileDialogListing.h"

#include "platform/kernel/DriveTable.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace velmora {
namespace fs = std::filesystem;
namespace {

// Turns DOS directories into sorted lower-case name lists by resolving each path to a host folder
// through the session's drive table and walking that folder. ListFiles and ListSubdirectories
// share one walk, ListEntries, which consults the patterns for files only. A pattern list is cut
// at ";", and each pattern is split into name and extension before the glob match. Nothing is
// cached here, so a listing reads the host folder anew.
constexpr std::size_t VolumeLabelLength = 11;

// Limited to A-Z so that the result does not depend on the locale and bytes above 127 pass through
// unchanged.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "*" any run, "?" any one character (or none once the text has run out), letters
// compared without regard to case. Backtracks only to the last "*", which is enough.
bool MatchesGlob(std::string_view text, std::string_view pattern)
{
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t resumeAt = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(text[t]))) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = t;
        } else if (starAt != std::string_view::npos) {
            // Lets the last "*" take one more character and retries. "setup" against "s*p": the
            // star first takes nothing, then "e", "et" and "etu", after which "p" matches.
            p = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    // The text is used up, so what is left of the pattern must be able to match nothing. This is
    // how an empty extension matches the second "*" of "*.*".
    while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?'))
        ++p;
    return p == pattern.size();
}

// Both parts are views into the caller's text and live no longer than it does. "a.tar.gz" gives
// "a.tar" and "gz"; a name without a dot gives an empty extension.
std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name)
{
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

enum class EntryKind { File, Folder };

// The entries of a directory of one kind, lowered, sorted and without doubles (a host
// folder may hold WIN.INI and win.ini; the drive table finds one of them for both).
std::vector<std::string> ListEntries(const DosPath& directory, EntryKind kind, std::string_view patterns)
{
    std::vector<std::string> names;
    std::optional<fs::path> host = SessionDrives().Resolve(directory);
    if (!host)
        return names;
    // With an error code the walk does not throw: a folder that cannot be opened gives no names,
    // and a failure on the way ends the walk with the names found so far.
    std::error_code error;
    for (fs::directory_iterator it(*host, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        std::optional<DosPath> child = directory.Child(name);
        if (name.front() == '.' || !child)
            continue;
        // Kept apart from the walk's own error, so that one entry whose type cannot be read is
        // skipped without ending the loop.
        std::error_code typeError;
        bool isFolder = it->is_directory(typeError);
        bool isFile = it->is_regular_file(typeError);
        if ((kind == EntryKind::Folder && !isFolder) || (kind == EntryKind::File && !isFile))
            continue;
        // The type tests above follow links, so a link looks like its target; the drive table
        // decides whether it may be listed.
        if (it->is_symlink(typeError) && !SessionDrives().Resolve(*child))
            continue;
        if (kind == EntryKind::File && !MatchesAnyPattern(name, patterns))
            continue;
        names.push_back(LowerDosName(name));
    }
    // unique drops only neighbouring equals, so the names must be lowered and sorted before it.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace

std::string LowerDosName(std::string_view name)
{
    std::string lowered(name);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), LowerAscii);
    return lowered;
}

bool MatchesDosPattern(std::string_view name, std::string_view pattern)
{
    auto [nameBase, nameExtension] = SplitExtension(name);
    auto [patternBase, patternExtension] = SplitExtension(pattern);
    return MatchesGlob(nameBase, patternBase) && MatchesGlob(nameExtension, patternExtension);
}

bool MatchesAnyPattern(std::string_view name, std::string_view patterns)
{
    while (!patterns.empty()) {
        std::size_t end = patterns.find(';');
        std::string_view pattern = patterns.substr(0, end);
        while (!pattern.empty() && pattern.front() == ' ')
            pattern.remove_prefix(1);
        while (!pattern.empty() && pattern.back() == ' ')
            pattern.remove_suffix(1);
        if (!pattern.empty() && MatchesDosPattern(name, pattern))
            return true;
        // Must come before the step below: npos + 1 wraps to 0, which would remove nothing and
        // repeat the last pattern forever.
        if (end == std::string_view::npos)
            break;
        patterns.remove_prefix(end + 1);
    }
    return false;
}

bool HasWildcard(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

bool DirectoryExists(const DosPath& path)
{
    std::optional<fs::path> host = SessionDrives().Resolve(path);
    std::error_code error;
    return host && fs::is_directory(*host, error);
}

bool FileExists(const DosPath& path)
{
    std::optional<fs::path> host = SessionDrives().Resolve(path);
    std::error_code error;
    return host && fs::is_regular_file(*host, error);
}

std::vector<std::string> ListFiles(const DosPath& directory, std::string_view patterns)
{
    return ListEntries(directory, EntryKind::File, patterns);
}

std::vector<std::string> ListSubdirectories(const DosPath& directory)
{
    return ListEntries(directory, EntryKind::Folder, {});
}

std::vector<char> MappedDrives()
{
    std::vector<char> drives;
    for (char letter = 'a'; letter <= 'z'; ++letter)
        if (SessionDrives().Folder(letter))
            drives.push_back(letter);
    return drives;
}

std::string DriveText(char drive)
{
    // The braces make a text of two characters; parentheses would be read as a count and a fill
    // character.
    std::string text{LowerAscii(drive), ':'};
    std::optional<fs::path> folder = SessionDrives().Folder(drive);
    if (!folder)
        return text;
    fs::path tidy = folder->lexically_normal();
    // A path ending in a separator has no file name, so "/srv/games/" takes "games" from its
    // parent path. A bare root still yields an empty label and shows the letter alone.
    std::string label = (tidy.has_filename() ? tidy.filename() : tidy.parent_path().filename()).string();
    if (label.empty())
        return text;
    return text + " [" + LowerDosName(label.substr(0, VolumeLabelLength)) + "]";
}

} // namespace velmora
