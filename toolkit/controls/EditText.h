// The text side of a one-line edit, apart from its window: the letters' case, the
// selection between an anchor and the caret, and what typing over the selection makes of
// the text under the edit's rules. The edit box keeps the text as its caption, and
// paints, scrolls and takes the keys and the mouse around this.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// The text with its letters turned into the case (Windows-1252 letters included).
std::string ConvertCase(std::string_view text, TEditCharCase charCase);

// What an edit lets typing do.
struct TEditRules {
    // Typing stops at this many characters unless told otherwise: a profile value, which
    // is what edits here mostly hold, has at most 255.
    static constexpr int DefaultMaxLength = 255;

    TEditCharCase charCase = TEditCharCase::ecNormal;
    int maxLength = DefaultMaxLength; // 0 for no limit
    bool readOnly = false;
};

// What typing over the selection makes of the text.
struct TTyping {
    bool beep = false;    // something typed was refused or cut
    bool refused = false; // nothing changes, not even the selection
    std::string text;     // the text after
    std::size_t caret = 0;
};

// Replaces [from, to) of `text` with `inserted` as typing does: refused when read-only,
// the letters turned into the rules' case, cut to what the length limit leaves room for.
// A cut that leaves nothing of what was typed is a refusal.
TTyping TypeOver(std::string_view text, std::size_t from, std::size_t to, std::string_view inserted,
                 const TEditRules& rules);

// The word around a character boundary: the run of characters between blanks.
std::pair<std::size_t, std::size_t> WordAround(std::string_view text, std::size_t index);

// The selection, in characters: the anchor stays where it began and the caret is the end
// that moves. Both ends stay within the text they are given.
class TEditSelection {
public:
    std::size_t Anchor() const { return anchor_; }
    std::size_t Caret() const { return caret_; }
    std::size_t Start() const { return anchor_ < caret_ ? anchor_ : caret_; }
    std::size_t End() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool Empty() const { return anchor_ == caret_; }
    // The selection as its painting sees it: every empty one looks the same.
    std::pair<std::size_t, std::size_t> Shown() const;

    void Select(std::size_t anchor, std::size_t caret, std::size_t size);
    // Moves the caret; with `extend` the anchor stays.
    void MoveCaret(std::size_t position, bool extend, std::size_t size);
    // With nothing selected, selects the character before (or after) the caret, the one
    // Backspace (or Delete) takes; false when there is none.
    bool TakeCharacter(bool before, std::size_t size);

private:
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
};

} // namespace velmora
