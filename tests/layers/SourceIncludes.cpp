// Reading includes as text, the way a reviewer would, without a compiler.
#include "tests/layers/SourceIncludes.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace velmora::layers {
namespace {

namespace fs = std::filesystem;

std::string_view SkipBlanks(std::string_view text)
{
    std::size_t start = text.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

bool IsSource(const fs::path& file)
{
    return file.extension() == ".h" || file.extension() == ".cpp";
}

std::vector<fs::path> SourcesBelow(const fs::path& root, const std::vector<std::string_view>& folders)
{
    std::vector<fs::path> files;
    for (std::string_view folder : folders) {
        if (!fs::is_directory(root / folder))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() && IsSource(entry.path()))
                files.push_back(entry.path().lexically_relative(root));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A path from the root that stays inside the tree and names a file there.
std::optional<std::string> InTree(const fs::path& root, const fs::path& candidate)
{
    fs::path normal = candidate.lexically_normal();
    if (normal.empty() || *normal.begin() == ".." || normal.is_absolute() || !fs::is_regular_file(root / normal))
        return std::nullopt;
    return normal.generic_string();
}

std::optional<std::string> Find(const fs::path& root, const fs::path& includer, std::string_view written)
{
    if (std::optional<std::string> beside = InTree(root, includer.parent_path() / written))
        return beside;
    return InTree(root, fs::path(written));
}

} // namespace

std::optional<std::string_view> QuotedInclude(std::string_view line)
{
    line = SkipBlanks(line);
    if (!line.starts_with('#'))
        return std::nullopt;
    line = SkipBlanks(line.substr(1));
    if (!line.starts_with("include"))
        return std::nullopt;
    line = SkipBlanks(line.substr(std::string_view{"include"}.size()));
    if (!line.starts_with('"'))
        return std::nullopt;
    std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos || close == 1)
        return std::nullopt;
    return line.substr(1, close - 1);
}

std::vector<IncludeLine> ReadIncludes(const fs::path& root, const std::vector<std::string_view>& folders)
{
    std::vector<IncludeLine> includes;
    for (const fs::path& file : SourcesBelow(root, folders)) {
        std::ifstream in(root / file);
        if (!in)
            throw std::runtime_error("cannot read " + (root / file).string());
        std::string text;
        for (int number = 1; std::getline(in, text); ++number)
            if (std::optional<std::string_view> written = QuotedInclude(text))
                includes.push_back({file.generic_string(), number, std::string(*written), Find(root, file, *written)});
    }
    return includes;
}

} // namespace velmora::layers
