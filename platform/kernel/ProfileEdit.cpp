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

std::string InsertLineAfter(const ProfileDocument& document, const Line& line, std::string_view text)
{
    std::string_view ending = document.Ending(line);
    if (!ending.empty())
        return Spliced(document.Content(), line.next, line.next, std::string(text) + std::string(ending));
    // The last line has no line end: it gets one, and the new line is last without one.
    std::size_t at = MarkStart(document, line);
    return Spliced(document.Content(), at, at, std::string(EndingFor(document)) + std::string(text));
}

// The line end of the blank line that separates a new section from the line before. After
// a lone CR, an LF would join it into one CRLF line end and the blank line would be lost,
// so the separator is a lone CR as well.
std::string_view SeparatorEnding(const ProfileDocument& document, const Line& previous, std::string_view ending)
{
    return document.Ending(previous) == "\r" && ending.starts_with('\n') ? std::string_view("\r") : ending;
}

std::string AppendSection(const ProfileDocument& document, std::string_view section, std::string_view keyLine)
{
    std::string_view ending = EndingFor(document);
    std::optional<Line> previous = document.LastLine();
    std::size_t at = document.Content().size();
    if (previous && IsEndOfFileMark(document, *previous)) {
        at = previous->start;
        previous = document.LineBefore(*previous);
    } else if (previous && previous->next == previous->end) {
        at = MarkStart(document, *previous);
    }
    std::string block = "[" + std::string(section) + "]" + std::string(ending) + std::string(keyLine);
    if (!previous)
        return Spliced(document.Content(), at, at, block + std::string(ending));

    std::string prefix;
    bool previousEnded = previous->next > previous->end;
    if (!previousEnded)
        prefix = ending;
    if (!IsBlankLine(document, *previous))
        prefix += SeparatorEnding(document, *previous, ending);
    // A file whose last line had no line end keeps that shape with the new section last.
    std::string suffix = previousEnded ? std::string(ending) : std::string();
    return Spliced(document.Content(), at, at, prefix + block + suffix);
}

// Removes the lines first..last; when the last of them ends the file without a line end,
// the line before gives up its line end instead, so the file still ends without one (and
// with the end-of-file mark, if the removed line carried it).
std::string RemoveLines(const ProfileDocument& document, const Line& first, const Line& last)
{
    std::size_t from = first.start;
    std::size_t to = last.next;
    if (last.next == last.end) {
        to = MarkStart(document, last);
        if (std::optional<Line> before = document.LineBefore(first))
            from = before->end;
    }
    return Spliced(document.Content(), from, to, {});
}

// Where a part of the content (a view returned by the document) begins.
std::size_t OffsetOf(const ProfileDocument& document, std::string_view part)
{
    return static_cast<std::size_t>(part.data() - document.Content().data());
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
        return InsertLineAfter(document, document.LineAt(after), keyLine);
    }
    std::string_view stored = document.RawValue(*existing);
    if (stored == value)
        return std::nullopt;
    std::size_t at = OffsetOf(document, stored);
    return Spliced(document.Content(), at, at + stored.size(), value);
}

std::optional<std::string> RemoveProfileKey(const ProfileDocument& document, std::string_view section,
                                            std::string_view key)
{
    const ProfileDocument::Section* found = document.FindSection(section);
    const ProfileDocument::Key* existing = found ? document.FindKey(*found, key) : nullptr;
    if (!existing)
        return std::nullopt;
    Line line = document.LineAt(existing->line);
    return RemoveLines(document, line, line);
}

std::optional<std::string> RemoveProfileSection(const ProfileDocument& document, std::string_view section)
{
    const ProfileDocument::Section* found = document.FindSection(section);
    if (!found)
        return std::nullopt;
    std::span<const ProfileDocument::Key> keys = document.Keys(*found);
    Line last = document.LineAt(keys.empty() ? found->line : keys.back().line);
    std::size_t size = document.Content().size();
    while (last.next < size) {
        Line following = document.LineAt(last.next);
        if (document.Text(following).find_first_not_of(" \t") != std::string_view::npos)
            break;
        last = following;
    }
    return RemoveLines(document, document.LineAt(found->line), last);
}

} // namespace velmora
