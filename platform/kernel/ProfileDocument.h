// The bytes of one profile file, indexed: its sections and their keys, each known by the
// offset of its line. Lookups follow the profile rules (case-blind, the first section and
// the first key of a name win); edits are made elsewhere by splicing the lines, so every
// byte that is not edited stays as it was.
//
// The index is kept small, because a profile file may be large and consist of little but
// line ends or tiny lines: a section costs 8 bytes and a key 4, another 4 each once the
// first lookup has ordered them, and every other line nothing; names, values and line
// bounds are found again in the bytes when asked for. A document therefore holds at most
// about five times the bytes of its file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class ProfileDocument {
public:
    // Offsets are 32 bits wide, which bounds the content.
    static constexpr std::size_t MaximumSize = UINT32_MAX;

    struct Line {
        std::size_t start; // first byte of the text
        std::size_t end;   // one past the text, where the line end begins
        std::size_t next;  // one past the line end: start of the next line
    };

    struct Key {
        std::uint32_t line; // start of the key's line
    };

    struct Section {
        std::uint32_t line;     // start of the header's line
        std::uint32_t firstKey; // its keys in the document's list of keys
    };

    // Throws std::length_error for content over MaximumSize (and std::bad_alloc when
    // memory runs out).
    explicit ProfileDocument(std::string content = {});
    // The index points into the content, which must therefore stay where it is.
    ProfileDocument(const ProfileDocument&) = delete;
    ProfileDocument& operator=(const ProfileDocument&) = delete;

    const std::string& Content() const { return content_; }
    const std::vector<Section>& Sections() const { return sections_; }

    // Names are compared whole and without regard to case; blanks around name are ignored.
    const Section* FindSection(std::string_view name) const;
    // The key lines of a section in file order.
    std::span<const Key> Keys(const Section& section) const;
    const Key* FindKey(const Section& section, std::string_view name) const;

    std::string_view Name(const Section& section) const;
    std::string_view Name(const Key& key) const;
    // The value as stored, quotes and all, and as read: without one pair of matching quotes.
    std::string_view RawValue(const Key& key) const;
    std::string_view Value(const Key& key) const;

    // The line that begins at start, which must be where a line begins.
    Line LineAt(std::size_t start) const;
    // The line before another, and the file's last line; nullopt when there is none.
    std::optional<Line> LineBefore(const Line& line) const;
    std::optional<Line> LastLine() const;

    std::string_view Text(const Line& line) const;
    std::string_view Ending(const Line& line) const;
    // The first line end in the file, "" when it has none.
    std::string_view FirstEnding() const { return firstEnding_; }

    // Text without the blanks the profile rules ignore around names and values: spaces,
    // tabs and the DOS end-of-file mark.
    static std::string_view Trim(std::string_view text);
    static bool IsBlank(char c);

private:
    void AddLine(std::size_t start, std::size_t end);
    std::size_t KeyCount(std::size_t sectionIndex) const;
    Line LineEndingAt(std::size_t next) const;
    void OrderSections() const;
    void OrderKeys(std::size_t sectionIndex) const;

    std::string content_;
    std::size_t textStart_ = 0; // after a byte order mark
    std::vector<Section> sections_;
    std::vector<Key> keys_;
    std::string firstEnding_;
    // Sections by name, and each section's keys by name, in file order among equal names;
    // made at the first lookup, so that a parse costs no more than its scan and a read
    // pays only for what it looks in.
    mutable std::vector<std::uint32_t> sectionOrder_;
    mutable std::vector<std::uint32_t> keyOrder_;
    mutable std::vector<bool> keysOrdered_;
};

} // namespace velmora
