// The Windows directory of the session.
#include "platform/kernel/WindowsDirectory.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace velmora {
namespace {

DosPath& Directory()
{
    static DosPath directory = *DosPath::Parse("C:\\WINDOWS");
    return directory;
}

} // namespace

void SetWindowsDirectory(std::string_view dosPath)
{
    std::optional<DosPath> path = DosPath::Parse(dosPath);
    if (!path)
        throw std::invalid_argument("not a full DOS path: " + std::string(dosPath));
    if (path->Text().size() > MaximumWindowsDirectory)
        throw std::invalid_argument("a Windows directory longer than " + std::to_string(MaximumWindowsDirectory) +
                                    " characters: " + std::string(dosPath));
    Directory() = *path;
}

const DosPath& WindowsDirectory()
{
    return Directory();
}

} // namespace velmora

namespace win {

UINT GetWindowsDirectory(char* buffer, UINT size)
{
    std::string text = velmora::WindowsDirectory().Text();
    if (buffer == nullptr || text.size() + 1 > size)
        return static_cast<UINT>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<UINT>(text.size());
}

} // namespace win
