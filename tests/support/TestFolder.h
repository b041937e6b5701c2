// The temporary folder of the host and applet tests, whose paths and reads are relative to
// it, and whole-file reads for any path.
#pragma once

#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {

// A missing file reads as empty.
inline std::string ReadFile(const std::filesystem::path& file)
{
    return support::TemporaryFolder::ReadBytes(file);
}

class TestFolder : public support::TemporaryFolder {
public:
    using TemporaryFolder::Path;
    std::filesystem::path Path(const std::filesystem::path& name) const
    {
        return name.empty() ? Path() : Path() / name;
    }

    std::string Read(const std::filesystem::path& name) const { return ReadFile(Path(name)); }

    std::vector<std::string> ReadLines(const std::filesystem::path& name) const
    {
        std::vector<std::string> lines;
        std::istringstream text(Read(name));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }
};

} // namespace velmora
