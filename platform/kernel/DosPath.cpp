// Parsing of DOS paths: separators, drives, relative names and the dot names.
#include "platform/kernel/DosPath.h"

#include <cctype>

namespace velmora {
namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsAllowedName(std::string_view name)
{
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
            return false;
    return name.find_first_not_of('.') != std::string_view::npos || name.size() <= 2;
}

// Applies the names of text to names; false when a name is refused or ".." would climb
// above the root.
bool AppendNames(std::string_view text, std::vector<std::string>& names)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        std::string_view name = text.substr(start, end - start);
        if (!IsAllowedName(name))
            return false;
        if (name == "..") {
            if (names.empty())
                return false;
            names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.emplace_back(name);
        }
        start = end + 1;
    }
    return true;
}

} // namespace

std::optional<DosPath> DosPath::Parse(std::string_view text, const DosPath* base)
{
    if (text.empty())
        return std::nullopt;
    std::optional<char> drive;
    if (text.size() >= 2 && text[1] == ':') {
        if (!std::isalpha(static_cast<unsigned char>(text[0])))
            return std::nullopt;
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        text.remove_prefix(2);
    }
    bool rooted = !text.empty() && IsSeparator(text[0]);
    if (!base && (!drive || !rooted))
        return std::nullopt;

    std::vector<std::string> names;
    char letter = drive.value_or(base ? base->drive_ : 'C');
    if (!rooted && base && base->drive_ == letter)
        names = base->names_;
    if (!AppendNames(text, names))
        return std::nullopt;
    return DosPath(letter, std::move(names));
}

std::optional<DosPath> DosPath::Root(char drive)
{
    if (!std::isalpha(static_cast<unsigned char>(drive)))
        return std::nullopt;
    return DosPath(static_cast<char>(std::toupper(static_cast<unsigned char>(drive))), {});
}

std::string DosPath::Text() const
{
    std::string text{drive_, ':'};
    if (names_.empty())
        return text + '\\';
    for (const std::string& name : names_)
        text += '\\' + name;
    return text;
}

std::optional<DosPath> DosPath::Child(std::string_view name) const
{
    if (name.empty() || name == "." || name == ".." || !IsAllowedName(name) ||
        name.find_first_of("\\/") != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string> names = names_;
    names.emplace_back(name);
    return DosPath(drive_, std::move(names));
}

} // namespace velmora
