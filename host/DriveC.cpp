// First-start creation of the default drive C.
#include "host/DriveC.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace velmora {
namespace {

// The template may come from a read-only installation; the copy belongs to the user.
void MakeWritable(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_symlink())
            continue;
        fs::perms wanted = entry.is_directory() ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write;
        fs::permissions(entry.path(), wanted, fs::perm_options::add);
    }
}

std::filesystem::path MakeStagingFolder(const std::filesystem::path& driveC)
{
    std::string pattern = (driveC.parent_path() / ("." + driveC.filename().string() + ".XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create " + driveC.string() + ": " + std::strerror(errno));
    return pattern;
}

} // namespace

std::filesystem::path DefaultDriveCFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0')
            throw std::runtime_error("cannot find a place for drive C: neither XDG_DATA_HOME nor HOME is set");
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / "velmora" / "drive_c";
}

bool EnsureDriveC(const std::filesystem::path& driveC, const std::filesystem::path& templateFolder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::file_status status = fs::status(driveC, error);
    if (fs::is_directory(status))
        return false;
    if (fs::exists(status))
        throw std::runtime_error("cannot use " + driveC.string() + " as drive C: it is not a folder");
    if (!fs::is_directory(templateFolder, error))
        throw std::runtime_error("cannot create drive C: the template " + templateFolder.string() + " is missing");

    fs::create_directories(driveC.parent_path(), error);
    if (error)
        throw std::runtime_error("cannot create " + driveC.parent_path().string() + ": " + error.message());
    fs::path staging = MakeStagingFolder(driveC);
    try {
        fs::copy(templateFolder, staging, fs::copy_options::recursive);
        MakeWritable(staging);
        fs::rename(staging, driveC);
    } catch (const fs::filesystem_error& failure) {
        fs::remove_all(staging, error);
        // Another session may have made it in the meantime; theirs stands.
        if (fs::is_directory(driveC, error))
            return false;
        throw std::runtime_error("cannot create drive C in " + driveC.string() + ": " + failure.code().message());
    }
    return true;
}

} // namespace velmora
