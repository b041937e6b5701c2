// Lays text out in lines the way DrawText does: paragraphs at CR, LF or CR LF (unless
// single-line), greedy breaking between words to a width, "&" prefixes turned into
// underlines, tabs expanded to stops every eight average characters.
#pragma once

#include "platform/gdi/Font.h"
#include "platform/kernel/WinTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct TextLine {
    // The characters shown, prefix characters removed.
    std::string text;
    // Positions in `text` of the characters to underline.
    std::vector<std::size_t> underlined;
    // Pixels; the blanks at which a line was broken do not count.
    int width = 0;
};

// An empty text has no lines. A word wider than `width` stands alone on its line and is
// not split.
std::vector<TextLine> LayOutText(std::string_view text, win::UINT format, int width, const Font& font);

// The width of a run of shown characters, tabs expanded when asked.
int MeasureRun(std::string_view text, const Font& font, bool expandTabs);

} // namespace velmora
