// Splitting a profile file into lines and reading its headers and key lines.
#include "platform/kernel/ProfileDocument.h"

#include "platform/kernel/AnsiCase.h"

#include <cstdint>

namespace velmora {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

} // namespace

ProfileDocument::ProfileDocument(std::string content) : content_(std::move(content))
{
    std::size_t size = content_.size();
    std::size_t pos = std::string_view(content_).starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    // Typical profile lines are 20 to 30 bytes long.
    lines_.reserve(content_.size() / 24 + 1);
    keys_.reserve(content_.size() / 28 + 1);
    const char* bytes = content_.data();
    while (pos < size) {
        std::size_t end = pos;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        std::size_t next = end;
        if (next < size)
            next += bytes[next] == '\r' && next + 1 < size && bytes[next + 1] == '\n' ? 2 : 1;
        if (firstEnding_.empty() && next > end)
            firstEnding_ = content_.substr(end, next - end);
        AddLine(pos, end, next);
        pos = next;
    }
}

void ProfileDocument::AddLine(std::size_t start, std::size_t end, std::size_t next)
{
    std::size_t lineIndex = lines_.size();
    lines_.push_back({start, end, next});
    std::size_t first = SkipBlanks(start, end);
    if (first == end || content_[first] == ';')
        return;
    std::string_view text(content_.data() + first, end - first);
    if (text[0] == '[') {
        std::size_t close = text.rfind(']');
        if (close != std::string_view::npos) {
            std::size_t nameStart = SkipBlanks(first + 1, first + close);
            Section section{lineIndex, nameStart, TrimEnd(nameStart, first + close), keys_.size(), 0, {}};
            firstSection_.emplace(Name(section), sections_.size());
            sections_.push_back(std::move(section));
            return;
        }
    }
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || sections_.empty())
        return;
    std::size_t valueStart = SkipBlanks(first + equals + 1, end);
    Key key{lineIndex, first, TrimEnd(first, first + equals), valueStart, TrimEnd(valueStart, end)};
    keys_.push_back(key);
    ++sections_.back().keyCount;
}

const ProfileDocument::Section* ProfileDocument::FindSection(std::string_view name) const
{
    auto found = firstSection_.find(Trim(name));
    return found == firstSection_.end() ? nullptr : &sections_[found->second];
}

const ProfileDocument::Key* ProfileDocument::FindKey(const Section& section, std::string_view name) const
{
    if (!section.keyIndex) {
        section.keyIndex = std::make_unique<NameIndex>(section.keyCount);
        NameIndex& index = *section.keyIndex;
        for (std::size_t i = section.firstKey; i < section.firstKey + section.keyCount; ++i)
            index.emplace(Name(keys_[i]), i);
    }
    auto found = section.keyIndex->find(Trim(name));
    return found == section.keyIndex->end() ? nullptr : &keys_[found->second];
}

std::span<const ProfileDocument::Key> ProfileDocument::Keys(const Section& section) const
{
    return std::span<const Key>(keys_).subspan(section.firstKey, section.keyCount);
}

std::size_t ProfileDocument::NameHash::operator()(std::string_view name) const
{
    // FNV-1a over the folded bytes.
    std::uint64_t hash = 14695981039346656037u;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(FoldAnsi(c))) * 1099511628211u;
    return static_cast<std::size_t>(hash);
}

bool ProfileDocument::NameEqual::operator()(std::string_view a, std::string_view b) const
{
    return EqualsIgnoringAnsiCase(a, b);
}

std::string_view ProfileDocument::Name(const Section& section) const
{
    return std::string_view(content_).substr(section.nameStart, section.nameEnd - section.nameStart);
}

std::string_view ProfileDocument::Name(const Key& key) const
{
    return std::string_view(content_).substr(key.nameStart, key.nameEnd - key.nameStart);
}

std::string_view ProfileDocument::RawValue(const Key& key) const
{
    return std::string_view(content_).substr(key.valueStart, key.valueEnd - key.valueStart);
}

std::string_view ProfileDocument::Value(const Key& key) const
{
    std::string_view value = RawValue(key);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string_view ProfileDocument::Text(const Line& line) const
{
    return std::string_view(content_).substr(line.start, line.end - line.start);
}

std::string_view ProfileDocument::Ending(const Line& line) const
{
    return std::string_view(content_).substr(line.end, line.next - line.end);
}

bool ProfileDocument::IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\x1A';
}

std::string_view ProfileDocument::Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::size_t ProfileDocument::SkipBlanks(std::size_t from, std::size_t to) const
{
    while (from < to && IsBlank(content_[from]))
        ++from;
    return from;
}

std::size_t ProfileDocument::TrimEnd(std::size_t from, std::size_t to) const
{
    while (to > from && IsBlank(content_[to - 1]))
        --to;
    return to;
}

} // namespace velmora
