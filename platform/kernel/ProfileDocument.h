// The bytes of one profile file, indexed: its lines, its sections and their keys, each as
// a span of the bytes. Lookups follow the profile rules (case-blind, the first section and
// the first key of a name win); edits are made elsewhere by splicing the spans, so every
// byte that is not edited stays as it was.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora {

class ProfileDocument {
public:
    struct Line {
        std::size_t start; // first byte of the text
        std::size_t end;   // one past the text, where the line end begins
        std::size_t next;  // one past the line end: start of the next line
    };

    struct Key {
        std::size_t line;
        std::size_t nameStart, nameEnd;   // the key without surrounding blanks
        std::size_t valueStart, valueEnd; // the value without surrounding blanks, quotes kept
    };

    // Names as views of the content, hashed and compared without regard to case.
    struct NameHash {
        std::size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using NameIndex = std::unordered_map<std::string_view, std::size_t, NameHash, NameEqual>;

    struct Section {
        std::size_t line; // the header's line
        std::size_t nameStart, nameEnd;
        std::size_t firstKey, keyCount; // its keys in the document's list of keys
        // Name -> index in the document's keys, made at the first lookup in the section,
        // so that a parse costs no more than its scan and a read pays only for its section.
        mutable std::unique_ptr<NameIndex> keyIndex;
    };

    explicit ProfileDocument(std::string content = {});
    // The indexes are views of the content, which must therefore stay where it is.
    ProfileDocument(const ProfileDocument&) = delete;
    ProfileDocument& operator=(const ProfileDocument&) = delete;

    const std::string& Content() const { return content_; }
    const std::vector<Line>& Lines() const { return lines_; }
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

    std::string_view Text(const Line& line) const;
    std::string_view Ending(const Line& line) const;
    // The first line end in the file, "" when it has none.
    std::string_view FirstEnding() const { return firstEnding_; }

    // Text without the blanks the profile rules ignore around names and values: spaces,
    // tabs and the DOS end-of-file mark.
    static std::string_view Trim(std::string_view text);
    static bool IsBlank(char c);

private:
    void AddLine(std::size_t start, std::size_t end, std::size_t next);
    std::size_t SkipBlanks(std::size_t from, std::size_t to) const;
    std::size_t TrimEnd(std::size_t from, std::size_t to) const;

    std::string content_;
    std::vector<Line> lines_;
    std::vector<Section> sections_;
    std::vector<Key> keys_;
    NameIndex firstSection_; // name -> index in sections_
    std::string firstEnding_;
};

} // namespace velmora
