// The #include "..." lines of the tree's C++ files, each with the file the compiler finds
// for it: first beside the including file, then from the root of the tree.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::layers {

struct IncludeLine {
    std::string file;                 // from the root, with forward slashes
    int line = 0;                     // counted from 1
    std::string written;              // as it stands between the quotes
    std::optional<std::string> found; // from the root; nullopt when it names no file of the tree
};

// Every .h and .cpp file below the given folders of `root` (folders that do not exist are
// skipped), in path order.
std::vector<IncludeLine> ReadIncludes(const std::filesystem::path& root, const std::vector<std::string_view>& folders);

// The name between the quotes of an #include "..." line; nullopt for any other line.
std::optional<std::string_view> QuotedInclude(std::string_view line);

} // namespace velmora::layers
