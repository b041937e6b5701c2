// Profile handle operations over the kernel's profile functions.
#include "settings/ProfileFile.h"

#include "platform/kernel/PrivateProfile.h"
#include "settings/FlagText.h"
#include "settings/NumberText.h"
#include "settings/ProfileWriteError.h"

namespace velmora {
namespace {

std::string Name(std::string_view name)
{
    return std::string(name.substr(0, ProfileFile::MaximumName));
}

} // namespace

ProfileFile::ProfileFile(std::string_view path) : path_(path.substr(0, MaximumPath)) {}

std::string ProfileFile::ReadText(std::string_view section, std::string_view key, std::string_view defaultText) const
{
    char buffer[ReadBufferSize];
    int count = win::GetPrivateProfileString(Name(section).c_str(), Name(key).c_str(), std::string(defaultText).c_str(),
                                             buffer, ReadBufferSize, path_.c_str());
    return std::string(buffer, static_cast<std::size_t>(count));
}

void ProfileFile::WriteText(std::string_view section, std::string_view key, std::string_view value) const
{
    // A NUL inside the value would cut it short on the way down; refuse it here, as the
    // service refuses CR and LF.
    bool written = value.find('\0') == std::string_view::npos &&
                   win::WritePrivateProfileString(Name(section).c_str(), Name(key).c_str(), std::string(value).c_str(),
                                                  path_.c_str()) != win::FALSE;
    if (!written)
        throw ProfileWriteError(path_);
}

std::int32_t ProfileFile::ReadNumber(std::string_view section, std::string_view key, std::int32_t defaultNumber) const
{
    return ParseProfileNumber(ReadText(section, key, "")).value_or(defaultNumber);
}

void ProfileFile::WriteNumber(std::string_view section, std::string_view key, std::int32_t value) const
{
    WriteText(section, key, FormatNumber(value));
}

void ProfileFile::WriteFlag(std::string_view section, std::string_view key, bool on) const
{
    WriteText(section, key, FlagText(FlagSpelling::OneZero, on));
}

} // namespace velmora
