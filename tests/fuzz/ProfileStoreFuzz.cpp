// The profile store and the profile functions on real files: a write that is accepted
// reads back through a fresh store, and a names list always ends in two NULs.
#include "platform/kernel/PrivateProfile.h"
#include "platform/kernel/ProfileDocument.h"
#include "platform/kernel/ProfileStore.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace velmora {
namespace {

// The run's own folder, removed as the run ends (a run stopped by a fault keeps it, with
// the file that showed the fault).
const std::filesystem::path& Folder()
{
    struct RunFolder {
        std::filesystem::path path;
        ~RunFolder()
        {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    };
    static const RunFolder folder{[] {
        std::string pattern = "/tmp/velmora-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        // Every write keeps the file's former bytes first; they go with the run's folder.
        ::setenv("XDG_STATE_HOME", (std::filesystem::path(pattern) / "state").c_str(), 1);
        return std::filesystem::path(pattern);
    }()};
    return folder.path;
}

std::string_view ValueAsRead(std::string_view value)
{
    value = ProfileDocument::Trim(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// A list that fits ends in its last name's NUL and its own; a cut one in two NULs at the
// buffer's end, size - 2 being returned.
void CheckNameList(const std::filesystem::path& file, const char* section, int size)
{
    std::vector<char> buffer(static_cast<std::size_t>(size), 'X');
    int count = GetHostProfileString(file, section, nullptr, "", buffer.data(), size);
    if (count < 0 || count >= size)
        fuzz::Fail();
    std::size_t end = static_cast<std::size_t>(count);
    bool whole = count == 0 || buffer[end - 1] == '\0';
    bool cut = count == size - 2 && buffer[end + 1] == '\0';
    if (buffer[end] != '\0' || !(whole || cut))
        fuzz::Fail();
}

} // namespace
} // namespace velmora

void velmora::fuzz::CheckOne(const Input& input)
{
    std::vector<std::string_view> fields = input.Fields(4);
    std::filesystem::path file = Folder() / "FUZZ.INI";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << fields[3];
    ProfileStore store(std::chrono::nanoseconds(0));
    std::string section(fields[0]), key(fields[1]), value(fields[2]);
    if (store.Write(file, section, key, value)) {
        ProfileStore fresh;
        if (fresh.Read(file, section, key) != ValueAsRead(value))
            Fail();
    }
    int bufferSize = 2 + static_cast<int>(input.Size() % 64);
    CheckNameList(file, nullptr, bufferSize);
    if (section.find('\0') == std::string::npos)
        CheckNameList(file, section.c_str(), bufferSize);
}
