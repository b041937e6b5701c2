// Splicing edits of profile files that keep line ends, spacing and unknown lines.
#include "platform/kernel/ProfileEdit.h"

namespace velmora {
namespace {

using Line = ProfileDocument::Line;

constexpr std::string_view NewFileEnding = "\r\n";

std::string Spliced(const std::string& content, std::size_t from, std::size_t to, std::string_view insert)
{
    std::string result;
    result.reserve(content.size() - (to - from) + insert.size());
    result.append(content, 0, from).append(insert).append(content, to, std::string::npos);
    return result;
}

std::string_view EndingFor(const ProfileDocument& document)
{
    return document.FirstEnding().empty() ? NewFileEnding : document.FirstEnding();
}

bool IsBlankLine(const ProfileDocument& document, const Line& line)
{
    return ProfileDocument::Trim(document.Text(line)).empty();
}

// A line holding nothing but DOS end-of-file marks: new sections go before it, so that
// the mark stays last.
bool IsEndOfFileMark(const ProfileDocument& document, const Line& line)
{
    std::string_view text = document.Text(line);
    return !text.empty() && text.find_first_not_of('\x1A') == std::string_view::npos;
}

// Where the DOS end-of-file marks that close a line's text begin (the line's end when
// there are none). On a last line without a line end, new text goes there, so that a file
// ending in the mark still does.
std::size_t MarkStart(const ProfileDocument& document, const Line& line)
{
    std::size_t kept = document.Text(line).find_last_not_of('\x1A');
    return kept == std::string_view::npos ? line.start : line.start + kept + 1;
}

std::string InsertLineAfter(const ProfileDocument& document, std::size_t lineIndex, std::string_view text)
{
    const Line& line = document.Lines()[lineIndex];
    std::string_view ending = document.Ending(line);
    if (!ending.empty())
        return Spliced(document.Content(), line.next, line.next, std::string(text) + std::string(ending));
    // The last line has no line end: it gets one, and the new line is last without one.
    std::size_t at = MarkStart(document, line);
    return Spliced(document.Content(), at, at, std::string(EndingFor(document)) + std::string(text));
}

std::string AppendSection(const ProfileDocument& document, std::string_view section, std::string_view keyLine)
{
    const std::vector<Line>& lines = document.Lines();
    std::string_view ending = EndingFor(document);
    std::size_t count = lines.size();
    std::size_t at = document.Content().size();
    if (count > 0 && IsEndOfFileMark(document, lines[count - 1])) {
        at = lines[count - 1].start;
        --count;
    } else if (count > 0 && lines[count - 1].next == lines[count - 1].end) {
        at = MarkStart(document, lines[count - 1]);
    }
    std::string block = "[" + std::string(section) + "]" + std::string(ending) + std::string(keyLine);
    if (count == 0)
        return Spliced(document.Content(), at, at, block + std::string(ending));

    const Line& previous = lines[count - 1];
    std::string prefix;
    bool previousEnded = previous.next > previous.end;
    if (!previousEnded)
        prefix = ending;
    if (!IsBlankLine(document, previous))
        prefix += ending;
    // A file whose last line had no line end keeps that shape with the new section last.
    std::string suffix = previousEnded ? std::string(ending) : std::string();
    return Spliced(document.Content(), at, at, prefix + block + suffix);
}

// Removes the lines first..last; when the last of them ends the file without a line end,
// the line before gives up its line end instead, so the file still ends without one (and
// with the end-of-file mark, if the removed line carried it).
std::string RemoveLines(const ProfileDocument& document, std::size_t first, std::size_t last)
{
    const std::vector<Line>& lines = document.Lines();
    std::size_t from = lines[first].start;
    std::size_t to = lines[last].next;
    if (lines[last].next == lines[last].end) {
        to = MarkStart(document, lines[last]);
        if (first > 0)
            from = lines[first - 1].end;
    }
    return Spliced(document.Content(), from, to, {});
}

} // namespace

std::optional<std::string> SetProfileValue(const ProfileDocument& document, std::string_view section,
                                           std::string_view key, std::string_view value)
{
    std::string keyLine = std::string(ProfileDocument::Trim(key)) + "=" + std::string(value);
    const ProfileDocument::Section* found = document.FindSection(section);
    if (!found)
        return AppendSection(document, ProfileDocument::Trim(section), keyLine);
    const ProfileDocument::Key* existing = document.FindKey(*found, key);
    if (!existing) {
        std::span<const ProfileDocument::Key> keys = document.Keys(*found);
        std::size_t after = keys.empty() ? found->line : keys.back().line;
        return InsertLineAfter(document, after, keyLine);
    }
    if (document.RawValue(*existing) == value)
        return std::nullopt;
    return Spliced(document.Content(), existing->valueStart, existing->valueEnd, value);
}

std::optional<std::string> RemoveProfileKey(const ProfileDocument& document, std::string_view section,
                                            std::string_view key)
{
    const ProfileDocument::Section* found = document.FindSection(section);
    const ProfileDocument::Key* existing = found ? document.FindKey(*found, key) : nullptr;
    if (!existing)
        return std::nullopt;
    return RemoveLines(document, existing->line, existing->line);
}

std::optional<std::string> RemoveProfileSection(const ProfileDocument& document, std::string_view section)
{
    const ProfileDocument::Section* found = document.FindSection(section);
    if (!found)
        return std::nullopt;
    const std::vector<Line>& lines = document.Lines();
    std::span<const ProfileDocument::Key> keys = document.Keys(*found);
    std::size_t last = keys.empty() ? found->line : keys.back().line;
    while (last + 1 < lines.size() && document.Text(lines[last + 1]).find_first_not_of(" \t") == std::string_view::npos)
        ++last;
    return RemoveLines(document, found->line, last);
}

} // namespace velmora
