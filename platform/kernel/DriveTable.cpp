// Drive letters and the case-blind, contained walk from a DOS path to a host path.
#include "platform/kernel/DriveTable.h"

#include "platform/kernel/AnsiCase.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>

namespace velmora {
namespace fs = std::filesystem;
namespace {

std::optional<std::size_t> DriveIndex(char letter)
{
    if (!std::isalpha(static_cast<unsigned char>(letter)) || static_cast<unsigned char>(letter) > 0x7F)
        return std::nullopt;
    return static_cast<std::size_t>(std::toupper(static_cast<unsigned char>(letter)) - 'A');
}

enum class EntryType { Missing, Folder, Link, Other };

EntryType TypeOf(const fs::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return EntryType::Missing;
    if (S_ISLNK(status.st_mode))
        return EntryType::Link;
    return S_ISDIR(status.st_mode) ? EntryType::Folder : EntryType::Other;
}

bool IsFolder(const fs::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The entry of folder that name stands for: the exact spelling if there is one, else
// the first (in byte order, so the choice is stable) that differs only in case.
std::optional<std::string> FindEntry(const fs::path& folder, const std::string& name)
{
    if (TypeOf(folder / name) != EntryType::Missing)
        return name;
    std::error_code error;
    std::optional<std::string> found;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string entry = it->path().filename().string();
        if (EqualsIgnoringAsciiCase(entry, name) && (!found || entry < *found))
            found = std::move(entry);
    }
    return found;
}

bool IsWithin(const fs::path& path, const fs::path& root)
{
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end();
}

// Whether an existing entry, reached through a symbolic link, really lies in the root.
// A dangling link leads nowhere and so is not within.
bool LeadsWithin(const fs::path& path, const fs::path& root)
{
    std::error_code error;
    fs::path real = fs::canonical(path, error);
    if (error)
        return false;
    fs::path realRoot = fs::canonical(root, error);
    return !error && IsWithin(real, realRoot);
}

} // namespace

void DriveTable::Set(char letter, const fs::path& folder)
{
    std::optional<std::size_t> index = DriveIndex(letter);
    if (!index)
        throw std::invalid_argument(std::string("not a drive letter: ") + letter);
    std::error_code error;
    fs::path absolute = fs::absolute(folder, error);
    folders_[*index] = error ? folder : absolute;
    volumes_[*index].reset();
    resolutions_.Clear();
}

void DriveTable::SetVolume(char letter, std::shared_ptr<DriveVolume> volume)
{
    std::optional<std::size_t> index = DriveIndex(letter);
    if (!index)
        throw std::invalid_argument(std::string("not a drive letter: ") + letter);
    folders_[*index].reset();
    volumes_[*index] = std::move(volume);
    resolutions_.Clear();
}

void DriveTable::Remove(char letter)
{
    resolutions_.Clear();
    if (std::optional<std::size_t> index = DriveIndex(letter)) {
        folders_[*index].reset();
        volumes_[*index].reset();
    }
}

void DriveTable::Clear()
{
    resolutions_.Clear();
    folders_.fill(std::nullopt);
    volumes_.fill(nullptr);
}

std::optional<fs::path> DriveTable::Folder(char letter) const
{
    std::optional<std::size_t> index = DriveIndex(letter);
    return index ? folders_[*index] : std::nullopt;
}

std::shared_ptr<DriveVolume> DriveTable::VolumeOf(char letter) const
{
    std::optional<std::size_t> index = DriveIndex(letter);
    return index ? volumes_[*index] : nullptr;
}

bool DriveTable::IsMapped(char letter) const
{
    std::optional<std::size_t> index = DriveIndex(letter);
    return index && (folders_[*index] || volumes_[*index]);
}

std::string DriveTable::Label(char letter) const
{
    std::optional<std::size_t> index = DriveIndex(letter);
    if (!index)
        return {};
    if (volumes_[*index])
        return volumes_[*index]->Label();
    if (!folders_[*index])
        return {};
    fs::path tidy = folders_[*index]->lexically_normal();
    return (tidy.has_filename() ? tidy.filename() : tidy.parent_path().filename()).string();
}

std::optional<VolumeFile> DriveTable::Locate(const DosPath& path, bool allowMissingLast) const
{
    std::optional<std::size_t> index = DriveIndex(path.Drive());
    if (index && volumes_[*index]) {
        std::optional<std::string> found = volumes_[*index]->Resolve(path.Names(), allowMissingLast);
        return found ? std::optional(VolumeFile{volumes_[*index].get(), *found}) : std::nullopt;
    }
    std::optional<fs::path> host = ResolveNames(path, allowMissingLast);
    return host ? std::optional(VolumeFile{&HostFiles(), host->string()}) : std::nullopt;
}

DriveTable::PathKind DriveTable::KindOf(const DosPath& path) const
{
    std::optional<std::size_t> index = DriveIndex(path.Drive());
    if (index && volumes_[*index]) {
        std::optional<std::string> found = volumes_[*index]->Resolve(path.Names(), false);
        if (!found)
            return PathKind::Missing;
        return volumes_[*index]->IsFolder(*found) ? PathKind::Folder : PathKind::File;
    }
    std::optional<fs::path> host = Resolve(path);
    if (!host)
        return PathKind::Missing;
    struct stat status {};
    if (::stat(host->c_str(), &status) != 0)
        return PathKind::Missing;
    return S_ISDIR(status.st_mode) ? PathKind::Folder : S_ISREG(status.st_mode) ? PathKind::File : PathKind::Missing;
}

std::optional<std::vector<DirectoryEntry>> DriveTable::List(const DosPath& directory) const
{
    std::optional<std::size_t> index = DriveIndex(directory.Drive());
    if (index && volumes_[*index]) {
        std::optional<std::string> found = volumes_[*index]->Resolve(directory.Names(), false);
        return found ? volumes_[*index]->List(*found) : std::nullopt;
    }
    std::optional<fs::path> host = Resolve(directory);
    if (!host || !IsFolder(*host))
        return std::nullopt;
    std::vector<DirectoryEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(*host, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        std::optional<DosPath> child = directory.Child(name);
        if (name.front() == '.' || !child)
            continue;
        std::error_code typeError;
        bool isFolder = it->is_directory(typeError);
        if (!isFolder && !it->is_regular_file(typeError))
            continue;
        if (it->is_symlink(typeError) && !Resolve(*child))
            continue;
        entries.push_back({std::move(name), isFolder});
    }
    return entries;
}

std::optional<fs::path> DriveTable::Resolve(const DosPath& path) const
{
    return ResolveNames(path, false);
}

std::optional<fs::path> DriveTable::ResolveForCreate(const DosPath& path) const
{
    return ResolveNames(path, true);
}

std::optional<fs::path> DriveTable::ResolveNames(const DosPath& path, bool allowMissingLast) const
{
    // The key is built in a buffer kept for it, so that a kept resolution costs no memory
    // allocation; names hold no backslash, so the key tells every path apart.
    std::string& key = resolutionKey_;
    key.assign(1, allowMissingLast ? '+' : '=');
    key += path.Drive();
    for (const std::string& name : path.Names())
        (key += '\\') += name;
    if (std::optional<fs::path> kept = resolutions_.Find(key))
        return kept;
    bool keepable = true;
    ResolutionCache::Lookups lookups;
    std::optional<fs::path> host = Walk(path, allowMissingLast, keepable, lookups);
    if (host && keepable)
        resolutions_.Keep(key, *host, std::move(lookups));
    return host;
}

// keepable is cleared when the result may not be kept: a folder could not be watched, or
// the walk went through a link, whose target's changes no watch of ours would see. lookups
// gathers the names looked up in each folder, which are what a change must touch to
// drop the result.
std::optional<fs::path> DriveTable::Walk(const DosPath& path, bool allowMissingLast, bool& keepable,
                                         ResolutionCache::Lookups& lookups) const
{
    std::optional<fs::path> root = Folder(path.Drive());
    if (!root)
        return std::nullopt;
    const std::vector<std::string>& names = path.Names();
    // The drive's folder itself is watched for a path that names no file in it.
    keepable = (!names.empty() || resolutions_.Watch(*root, "", lookups)) && keepable;
    if (!IsFolder(*root))
        return std::nullopt;

    // The names hold no "." or "..", so a walk that meets no symbolic link cannot leave
    // the root; only after a link must the real location be checked.
    fs::path host = *root;
    bool linked = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        keepable = resolutions_.Watch(host, names[i], lookups) && keepable;
        std::optional<std::string> entry = FindEntry(host, names[i]);
        if (entry && keepable)
            lookups.back().found = *entry;
        if (!entry) {
            bool creatable =
                allowMissingLast && i + 1 == names.size() && IsFolder(host) && (!linked || LeadsWithin(host, *root));
            keepable = keepable && !linked;
            return creatable ? std::optional(host / names[i]) : std::nullopt;
        }
        host /= *entry;
        linked = linked || TypeOf(host) == EntryType::Link;
    }
    keepable = keepable && !linked;
    if (linked && !LeadsWithin(host, *root))
        return std::nullopt;
    return host;
}

DriveTable& SessionDrives()
{
    static DriveTable drives;
    return drives;
}

} // namespace velmora
