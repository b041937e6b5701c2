// DrawText's line layout.
#include "platform/gdi/TextLayout.h"

#include "platform/gdi/GdiTypes.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace velmora {

namespace {

int TabStop(const Font& font)
{
    return std::max(1, 8 * font.Metrics().tmAveCharWidth);
}

// One paragraph with its prefixes resolved: "&x" underlines x, "&&" is one "&", a final
// lone "&" is dropped.
TextLine ResolvePrefixes(std::string_view paragraph, bool noPrefix)
{
    TextLine line;
    if (noPrefix) {
        line.text = paragraph;
        return line;
    }
    for (std::size_t i = 0; i < paragraph.size(); ++i) {
        if (paragraph[i] != '&') {
            line.text += paragraph[i];
            continue;
        }
        if (i + 1 >= paragraph.size())
            break;
        ++i;
        if (paragraph[i] != '&')
            line.underlined.push_back(line.text.size());
        line.text += paragraph[i];
    }
    return line;
}

std::vector<std::string_view> Paragraphs(std::string_view text, bool singleLine)
{
    std::vector<std::string_view> paragraphs;
    if (singleLine) {
        paragraphs.push_back(text);
        return paragraphs;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        paragraphs.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    paragraphs.push_back(text.substr(start));
    return paragraphs;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

TextLine Slice(const TextLine& paragraph, std::size_t begin, std::size_t end)
{
    TextLine line;
    line.text = paragraph.text.substr(begin, end - begin);
    for (std::size_t position : paragraph.underlined) {
        if (position >= begin && position < end)
            line.underlined.push_back(position - begin);
    }
    return line;
}

std::size_t TrimmedEnd(const std::string& text, std::size_t begin, std::size_t end)
{
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return end;
}

// Greedy breaking: each line takes words while they fit; the blanks at a break belong
// to neither line.
void BreakParagraph(const TextLine& paragraph, int width, const Font& font, bool expandTabs,
                    std::vector<TextLine>& lines)
{
    const std::string& text = paragraph.text;
    std::size_t start = 0;
    do {
        std::size_t end = start;
        std::size_t scan = start;
        while (scan < text.size()) {
            std::size_t wordEnd = scan;
            while (wordEnd < text.size() && IsBlank(text[wordEnd]))
                ++wordEnd;
            while (wordEnd < text.size() && !IsBlank(text[wordEnd]))
                ++wordEnd;
            const std::size_t shownEnd = TrimmedEnd(text, start, wordEnd);
            const int lineWidth = MeasureRun(std::string_view(text).substr(start, shownEnd - start), font, expandTabs);
            if (end != start && lineWidth > width)
                break;
            end = wordEnd;
            scan = wordEnd;
        }
        TextLine line = Slice(paragraph, start, end);
        const std::size_t shown = TrimmedEnd(line.text, 0, line.text.size());
        line.width = MeasureRun(std::string_view(line.text).substr(0, shown), font, expandTabs);
        lines.push_back(std::move(line));
        start = end;
        while (start < text.size() && IsBlank(text[start]))
            ++start;
    } while (start < text.size());
}

} // namespace

int MeasureRun(std::string_view text, const Font& font, bool expandTabs)
{
    // Held below a quarter of the int range, however long the text, so that callers can
    // add it to coordinates.
    constexpr std::int64_t Limit = INT_MAX / 4;
    const int tabStop = TabStop(font);
    std::int64_t x = 0;
    for (char c : text) {
        if (c == '\t' && expandTabs)
            x = (x / tabStop + 1) * tabStop;
        else
            x += font.Advance(static_cast<unsigned char>(c));
        if (x > Limit)
            return static_cast<int>(Limit);
    }
    return static_cast<int>(x);
}

std::vector<TextLine> LayOutText(std::string_view text, win::UINT format, int width, const Font& font)
{
    std::vector<TextLine> lines;
    if (text.empty())
        return lines;
    const bool singleLine = (format & win::DT_SINGLELINE) != 0;
    const bool wordBreak = (format & win::DT_WORDBREAK) != 0 && !singleLine;
    const bool expandTabs = (format & win::DT_EXPANDTABS) != 0;
    for (std::string_view part : Paragraphs(text, singleLine)) {
        TextLine paragraph = ResolvePrefixes(part, (format & win::DT_NOPREFIX) != 0);
        if (wordBreak) {
            BreakParagraph(paragraph, width, font, expandTabs, lines);
            continue;
        }
        paragraph.width = MeasureRun(paragraph.text, font, expandTabs);
        lines.push_back(std::move(paragraph));
    }
    return lines;
}

} // namespace velmora
