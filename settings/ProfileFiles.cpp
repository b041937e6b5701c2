// Locating the profile files in the Windows directory and the lifetime of their handles.
#include "settings/ProfileFiles.h"

#include "platform/kernel/WindowsDirectory.h"

#include <cstring>

namespace velmora {

std::optional<ProfileFile> WinIni;
std::optional<ProfileFile> SystemIni;
std::optional<ProfileFile> ProgmanIni;
std::optional<ProfileFile> OwnIni;

namespace {

// A Windows 3.1 program offers GetWindowsDirectory 144 bytes, whatever its buffer holds.
constexpr win::UINT OfferedDirectorySize = 144;
constexpr std::size_t DirectoryBufferSize = 256;
constexpr std::size_t RootLength = 3;

} // namespace

std::array<std::string, 4> LocateProfileFiles()
{
    // Zero-filled, so that a directory too long to be copied reads as the empty text.
    char buffer[DirectoryBufferSize] = {};
    win::GetWindowsDirectory(buffer, OfferedDirectorySize);
    std::string directory(buffer, ::strnlen(buffer, DirectoryBufferSize));
    if (directory.size() > RootLength)
        directory += '\\';
    std::array<std::string, 4> paths;
    for (std::size_t i = 0; i < paths.size(); ++i)
        paths[i] = (directory + std::string(ProfileFileNames[i])).substr(0, ProfileFile::MaximumPath);
    return paths;
}

void CreateProfileFiles()
{
    std::array<std::string, 4> paths = LocateProfileFiles();
    WinIni.emplace(paths[0]);
    SystemIni.emplace(paths[1]);
    ProgmanIni.emplace(paths[2]);
    OwnIni.emplace(paths[3]);
}

void ReleaseProfileFiles()
{
    WinIni.reset();
    SystemIni.reset();
    ProgmanIni.reset();
    OwnIni.reset();
}

const std::optional<ProfileFile>& ProfileHandle(SettingFile file)
{
    static const std::optional<ProfileFile> none;
    switch (file) {
    case SettingFile::WinIni:
        return WinIni;
    case SettingFile::SystemIni:
        return SystemIni;
    case SettingFile::ProgmanIni:
        return ProgmanIni;
    case SettingFile::OwnIni:
        return OwnIni;
    case SettingFile::SystemParameters:
        return none;
    }
    return none;
}

} // namespace velmora
