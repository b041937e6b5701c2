// A fresh folder under the test temporary directory for one test, removed afterwards,
// with helpers to lay out files in it and to read them back byte for byte.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace velmora::testing {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "velmora-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder from " + pattern);
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code error;
        // Folders a test made unwritable would keep their files.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_directory(error) && !it->is_symlink(error))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view content) const
    {
        std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out)
            throw std::runtime_error("cannot write " + file.string());
        return file;
    }

    std::filesystem::path MakeFolder(const std::filesystem::path& relative) const
    {
        std::filesystem::create_directories(path_ / relative);
        return path_ / relative;
    }

    static std::string Read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + file.string());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Every entry below the folder, as paths relative to it: what a failed write must
    // leave unchanged (no stray temporary file).
    std::set<std::string> Entries() const
    {
        std::set<std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_))
            entries.insert(std::filesystem::relative(entry.path(), path_).string());
        return entries;
    }

private:
    std::filesystem::path path_;
};

// Reads a file of the project's source tree.
inline std::string SourceFile(const std::filesystem::path& relative)
{
    return TempFolder::Read(std::filesystem::path(VELMORA_SOURCE_DIR) / relative);
}

} // namespace velmora::testing
