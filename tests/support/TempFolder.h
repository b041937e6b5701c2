// The temporary folder of the kernel and settings tests, with helpers to lay out files in
// it and to read them back byte for byte.
#pragma once

#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

namespace velmora::testing {

class TempFolder : public support::TemporaryFolder {
public:
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return Path() / relative; }

    std::filesystem::path MakeFolder(const std::filesystem::path& relative) const
    {
        std::filesystem::create_directories(Path() / relative);
        return Path() / relative;
    }

    // Throws for a file that cannot be read, so a test never compares with a missing file.
    static std::string Read(const std::filesystem::path& file)
    {
        if (!std::ifstream(file, std::ios::binary))
            throw std::runtime_error("cannot read " + file.string());
        return ReadBytes(file);
    }

    // Every entry below the folder, as paths relative to it: what a failed write must
    // leave unchanged (no stray temporary file).
    std::set<std::string> Entries() const
    {
        std::set<std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Path()))
            entries.insert(std::filesystem::relative(entry.path(), Path()).string());
        return entries;
    }
};

// Reads a file of the project's source tree.
inline std::string SourceFile(const std::filesystem::path& relative)
{
    return TempFolder::Read(std::filesystem::path(VELMORA_SOURCE_DIR) / relative);
}

} // namespace velmora::testing
