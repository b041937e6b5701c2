// The session's drives: DOS drive letters mapped to host folders, and the resolution of a
// DOS path to the host file it names. Host names are found without regard to case, so
// C:\WINDOWS\win.ini finds WINDOWS/WIN.INI; a path that would lead out of its drive's
// folder, through ".." or a symbolic link, is refused like one that does not exist.
// Resolutions are kept until a change in a folder they walked through touches a name they
// looked up there. A drive may instead be a FAT volume inside a disk image, whose own walk
// resolves its paths.
#pragma once

#include "platform/kernel/DosPath.h"
#include "platform/kernel/ResolutionCache.h"
#include "platform/kernel/Volume.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace velmora {

class DriveTable {
public:
    // Maps a drive letter (either case) to a host folder, replacing any earlier mapping.
    // Throws std::invalid_argument for a letter that is no letter A-Z.
    void Set(char letter, const std::filesystem::path& folder);
    // Maps a drive letter to a volume of its own (a disk image's), replacing any earlier one.
    void SetVolume(char letter, std::shared_ptr<DriveVolume> volume);
    void Remove(char letter);
    void Clear();

    // The host folder of a drive, nullopt for a drive that is not mapped to a folder.
    std::optional<std::filesystem::path> Folder(char letter) const;
    // The volume of a drive mapped to one (a disk image's), nullptr for any other.
    std::shared_ptr<DriveVolume> VolumeOf(char letter) const;
    bool IsMapped(char letter) const;
    // The folder's name or the volume's label, as the file-open dialog shows a drive.
    std::string Label(char letter) const;

    // The host path of the existing file or folder a DOS path names; nullopt when it is
    // missing, its drive is not mapped, or it lies outside the drive's folder.
    std::optional<std::filesystem::path> Resolve(const DosPath& path) const;

    // Like Resolve, but a missing last name is allowed: the result then ends in that name
    // as spelled, in the existing folder where the file would be created.
    std::optional<std::filesystem::path> ResolveForCreate(const DosPath& path) const;

    // The file a DOS path names on its drive, a folder's or an image's, with the rules of
    // Resolve or, with allowMissingLast, of ResolveForCreate.
    std::optional<VolumeFile> Locate(const DosPath& path, bool allowMissingLast) const;

    enum class PathKind { Missing, File, Folder };
    PathKind KindOf(const DosPath& path) const;

    // The files and folders of a directory that DOS paths can name (no names starting with
    // "." and none leading out of the drive); nullopt when it is no directory.
    std::optional<std::vector<DirectoryEntry>> List(const DosPath& directory) const;

private:
    std::optional<std::filesystem::path> ResolveNames(const DosPath& path, bool allowMissingLast) const;
    std::optional<std::filesystem::path> Walk(const DosPath& path, bool allowMissingLast, bool& keepable,
                                              ResolutionCache::Lookups& lookups) const;

    std::array<std::optional<std::filesystem::path>, 26> folders_;
    std::array<std::shared_ptr<DriveVolume>, 26> volumes_;
    mutable ResolutionCache resolutions_;
    mutable std::string resolutionKey_;
};

// The one table of the session, which the kernel's DOS-path services consult.
DriveTable& SessionDrives();

} // namespace velmora
