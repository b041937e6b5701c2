// Splitting a profile file into lines and reading its headers and key lines.
#include "platform/kernel/ProfileDocument.h"

#include "platform/kernel/AnsiCase.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>

namespace velmora {
namespace {

// A profile's text is scanned once by the constructor, which hands each line to AddLine; that
// records header and key lines by offset and drops the rest. Names, values and line bounds are
// read from the bytes again on each request, so the views handed out point into content_ and last
// only as long as the document. The first lookup of a section sorts the section order, and the
// first lookup of a key sorts that section's slice of the key order; binary searches then run on
// these. Those orders are mutable, so const lookups write to them.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// The order of names without regard to case, in which lookups search.
bool FoldedLess(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(FoldAnsi(x)) < static_cast<unsigned char>(FoldAnsi(y));
    });
}

// The name of a header line's text (which starts at its '['), as the parse found it.
std::string_view HeaderName(std::string_view text)
{
    // The last ']' closes the name, so "[a]b] x" is named "a]b". The text must hold a ']', which
    // AddLine checks before it records a header.
    return ProfileDocument::Trim(text.substr(1, text.rfind(']') - 1));
}

} // namespace

ProfileDocument::ProfileDocument(std::string content) : content_(std::move(content))
{
    // Checked before the scan, because AddLine narrows every offset to 32 bits.
    if (content_.size() > MaximumSize)
        throw std::length_error("a profile file of more than 4 GB");
    std::size_t size = content_.size();
    // Left in the first line, the mark would stand before its '[' and hide a header there.
    textStart_ = std::string_view(content_).starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    const char* bytes = content_.data();
    for (std::size_t pos = textStart_; pos < size;) {
        std::size_t end = pos;
        while (end < size && !IsLineEnd(bytes[end]))
            ++end;
        // CRLF is one line end, a lone CR or LF is one too: in "a\r\nb" the first line has end 1
        // and next 3. A last line without a line end has next equal to end.
        std::size_t next = end;
        if (next < size)
            next += bytes[next] == '\r' && next + 1 < size && bytes[next + 1] == '\n' ? 2 : 1;
        if (firstEnding_.empty() && next > end)
            firstEnding_ = content_.substr(end, next - end);
        AddLine(pos, end);
        pos = next;
    }
    // Growth by doubling leaves up to half of each list unused.
    sections_.shrink_to_fit();
    keys_.shrink_to_fit();
}

void ProfileDocument::AddLine(std::size_t start, std::size_t end)
{
    std::size_t first = start;
    while (first < end && IsBlank(content_[first]))
        ++first;
    if (first == end || content_[first] == ';')
        return;
    std::string_view text(content_.data() + first, end - first);
    // A '[' line without a ']' is no header; with an '=' it falls through and becomes a key, so
    // "[a=b" is the key "[a".
    if (text[0] == '[' && text.rfind(']') != std::string_view::npos) {
        // The offset kept is that of the line, leading blanks included, as LineAt needs. The keys
        // added until the next header form this section's unbroken run in keys_.
        sections_.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(keys_.size())});
        return;
    }
    // Key lines ahead of the first header belong to no section and are left out.
    if (text.find('=') != std::string_view::npos && !sections_.empty())
        keys_.push_back({static_cast<std::uint32_t>(start)});
}

std::size_t ProfileDocument::KeyCount(std::size_t sectionIndex) const
{
    // With firstKey values 0, 2, 2 and three keys in all, the sections hold 2, 0 and 1 keys.
    std::size_t end = sectionIndex + 1 < sections_.size() ? sections_[sectionIndex + 1].firstKey : keys_.size();
    return end - sections_[sectionIndex].firstKey;
}

void ProfileDocument::OrderSections() const
{
    if (sectionOrder_.size() == sections_.size())
        return;
    sectionOrder_.resize(sections_.size());
    std::iota(sectionOrder_.begin(), sectionOrder_.end(), 0u);
    // Stability keeps equal names in file order, so that a search for the first match finds the
    // one that stands first in the file.
    std::stable_sort(sectionOrder_.begin(), sectionOrder_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return FoldedLess(Name(sections_[a]), Name(sections_[b]));
    });
}

void ProfileDocument::OrderKeys(std::size_t sectionIndex) const
{
    if (keysOrdered_.empty()) {
        keysOrdered_.assign(sections_.size(), false);
        keyOrder_.resize(keys_.size());
        std::iota(keyOrder_.begin(), keyOrder_.end(), 0u);
    }
    if (keysOrdered_[sectionIndex])
        return;
    auto first = keyOrder_.begin() + sections_[sectionIndex].firstKey;
    // Only this section's slice is sorted, so its entries remain indices of its own keys and other
    // slices are untouched.
    std::stable_sort(first, first + static_cast<std::ptrdiff_t>(KeyCount(sectionIndex)),
                     [this](std::uint32_t a, std::uint32_t b) { return FoldedLess(Name(keys_[a]), Name(keys_[b])); });
    keysOrdered_[sectionIndex] = true;
}

const ProfileDocument::Section* ProfileDocument::FindSection(std::string_view name) const
{
    OrderSections();
    std::string_view wanted = Trim(name);
    auto found = std::lower_bound(
        sectionOrder_.begin(), sectionOrder_.end(), wanted,
        [this](std::uint32_t index, std::string_view text) { return FoldedLess(Name(sections_[index]), text); });
    // The search yields the first name not less than the wanted one, which may be a different
    // name. For [Ports], [fonts], [FONTS] the order is 1, 2, 0, and "Fonts" finds index 1.
    if (found == sectionOrder_.end() || !EqualsIgnoringAnsiCase(Name(sections_[*found]), wanted))
        return nullptr;
    return &sections_[*found];
}

const ProfileDocument::Key* ProfileDocument::FindKey(const Section& section, std::string_view name) const
{
    // The index comes from the address, so section must be an element of this document's
    // sections_, not a copy.
    std::size_t sectionIndex = static_cast<std::size_t>(&section - sections_.data());
    OrderKeys(sectionIndex);
    std::string_view wanted = Trim(name);
    auto first = keyOrder_.begin() + section.firstKey;
    auto last = first + static_cast<std::ptrdiff_t>(KeyCount(sectionIndex));
    auto found = std::lower_bound(first, last, wanted, [this](std::uint32_t index, std::string_view text) {
        return FoldedLess(Name(keys_[index]), text);
    });
    if (found == last || !EqualsIgnoringAnsiCase(Name(keys_[*found]), wanted))
        return nullptr;
    return &keys_[*found];
}

std::span<const ProfileDocument::Key> ProfileDocument::Keys(const Section& section) const
{
    std::size_t sectionIndex = static_cast<std::size_t>(&section - sections_.data());
    return std::span<const Key>(keys_).subspan(section.firstKey, KeyCount(sectionIndex));
}

std::string_view ProfileDocument::Name(const Section& section) const
{
    std::string_view text = Trim(Text(LineAt(section.line)));
    return HeaderName(text);
}

std::string_view ProfileDocument::Name(const Key& key) const
{
    // A key line holds its "=" on the line, so the search cannot pass the line's end.
    const char* start = content_.data() + key.line;
    // The search cannot fail, since AddLine records only lines with an '='. The first one ends the
    // name: "a=b=c" is the key "a".
    const char* equals = static_cast<const char*>(std::memchr(start, '=', content_.size() - key.line));
    return Trim(std::string_view(start, static_cast<std::size_t>(equals - start)));
}

std::string_view ProfileDocument::RawValue(const Key& key) const
{
    std::string_view text = Text(LineAt(key.line));
    // Even an empty result points into content_, just past the blanks after the '=';
    // SetProfileValue takes its splice position from that pointer.
    return Trim(text.substr(text.find('=') + 1));
}

std::string_view ProfileDocument::Value(const Key& key) const
{
    std::string_view value = RawValue(key);
    // The size check keeps a lone quote as it is. Blanks inside the quotes survive, because
    // trimming came before.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

ProfileDocument::Line ProfileDocument::LineAt(std::size_t start) const
{
    std::size_t size = content_.size();
    std::size_t end = start;
    while (end < size && !IsLineEnd(content_[end]))
        ++end;
    std::size_t next = end;
    if (next < size)
        next += content_[next] == '\r' && next + 1 < size && content_[next + 1] == '\n' ? 2 : 1;
    return {start, end, next};
}

// The line whose line end stops just before next. Read backwards, "\r\n" is one line end
// exactly when it is one read forwards, because a CR never ends a line end of two.
ProfileDocument::Line ProfileDocument::LineEndingAt(std::size_t next) const
{
    // For "a\r\nb" and next 3, end steps back to 1 and start to 0. When next is the end of a file
    // without a final line end, neither step applies and end stays at next. Stopping at textStart_
    // keeps the byte order mark out of the line.
    std::size_t end = next;
    if (end > textStart_ && content_[end - 1] == '\n')
        --end;
    if (end > textStart_ && content_[end - 1] == '\r')
        --end;
    std::size_t start = end;
    while (start > textStart_ && !IsLineEnd(content_[start - 1]))
        --start;
    return {start, end, next};
}

std::optional<ProfileDocument::Line> ProfileDocument::LineBefore(const Line& line) const
{
    if (line.start <= textStart_)
        return std::nullopt;
    return LineEndingAt(line.start);
}

std::optional<ProfileDocument::Line> ProfileDocument::LastLine() const
{
    // Content that is empty or only a byte order mark has no lines.
    if (content_.size() <= textStart_)
        return std::nullopt;
    return LineEndingAt(content_.size());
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

} // namespace velmora
