// CMake files read as text: a line comment starts at a '#' outside a quoted argument.
#include "tests/layers/DisplayLinks.h"

#include "tests/layers/IncludeRules.h"

#include <algorithm>

namespace velmora::layers {
namespace {

constexpr std::string_view DisplayLibrary = "velmora_display";

bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string_view WithoutComment(std::string_view line)
{
    bool quoted = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '\\' && quoted)
            ++at;
        else if (line[at] == '"')
            quoted = !quoted;
        else if (line[at] == '#' && !quoted)
            return line.substr(0, at);
    }
    return line;
}

bool NamesDisplay(std::string_view code)
{
    for (std::size_t at = code.find(DisplayLibrary); at != std::string_view::npos;
         at = code.find(DisplayLibrary, at + 1)) {
        std::size_t end = at + DisplayLibrary.size();
        if ((at == 0 || !IsNameCharacter(code[at - 1])) && (end == code.size() || !IsNameCharacter(code[end])))
            return true;
    }
    return false;
}

} // namespace

std::vector<std::string_view> FoldersBarredFromDisplay()
{
    const std::vector<std::string_view>& layers = LayerFolders();
    std::vector<std::string_view> barred(std::find(layers.begin(), layers.end(), "toolkit"), layers.end());
    std::erase(barred, "host");
    return barred;
}

std::vector<int> DisplayLinkLines(std::string_view cmakeText)
{
    std::vector<int> lines;
    int number = 1;
    for (std::size_t start = 0; start <= cmakeText.size(); ++number) {
        std::size_t end = std::min(cmakeText.find('\n', start), cmakeText.size());
        if (NamesDisplay(WithoutComment(cmakeText.substr(start, end - start))))
            lines.push_back(number);
        start = end + 1;
    }
    return lines;
}

} // namespace velmora::layers
