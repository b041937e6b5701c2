// A windowed text broken into lines.
#include "toolkit/controls/StaticText.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>

namespace velmora {
namespace {

int WidthOf(win::HDC dc, std::string_view text)
{
    win::SIZE size{};
    win::GetTextExtentPoint(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The longest start of `word` that fits in `width`; at least one character, so that
// breaking always moves on.
std::size_t FittingPrefix(win::HDC dc, std::string_view word, int width)
{
    std::size_t length = 1;
    while (length < word.size() && WidthOf(dc, word.substr(0, length + 1)) <= width)
        ++length;
    return length;
}

// Greedy breaking of one paragraph (no line breaks in it) at its blanks.
void BreakParagraph(win::HDC dc, std::string_view paragraph, int width, std::vector<std::string>& lines)
{
    std::string line;
    std::size_t position = 0;
    while (position < paragraph.size()) {
        std::size_t blank = paragraph.find(' ', position);
        std::size_t end = blank == std::string_view::npos ? paragraph.size() : blank;
        std::string_view word = paragraph.substr(position, end - position);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (WidthOf(dc, candidate) <= width || (line.empty() && word.empty())) {
            line = std::move(candidate);
        } else if (!line.empty()) {
            lines.push_back(std::move(line));
            line.clear();
            continue; // the word starts the next line
        } else {
            std::size_t fits = FittingPrefix(dc, word, width);
            lines.emplace_back(word.substr(0, fits));
            position += fits;
            continue;
        }
        position = end + 1;
    }
    lines.push_back(std::move(line));
}

} // namespace

std::vector<std::string> BreakTextIntoLines(win::HDC dc, std::string_view text, int width)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t newline = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, newline == std::string_view::npos ? text.npos : newline - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.remove_suffix(1);
        BreakParagraph(dc, paragraph, std::max(width, 1), lines);
        if (newline == std::string_view::npos)
            break;
        start = newline + 1;
    }
    return lines;
}

TStaticText::TStaticText(TComponent* owner) : TWinControl(owner) {}

const ComponentClass& TStaticText::StaticClass()
{
    static const ComponentClass textClass{"TStaticText", [](TComponent* owner) { return new TStaticText(owner); }};
    return textClass;
}

const ComponentClass& TStaticText::Class() const
{
    return StaticClass();
}

const PropertyList& TStaticText::PublishedProperties() const
{
    static const PropertyList list = TWinControl::PublishedProperties().With({
        Write<TStaticText, bool>("Centered", &TStaticText::SetCentered),
    });
    return list;
}

void TStaticText::SetCentered(bool centered)
{
    if (centered_ == centered)
        return;
    centered_ = centered;
    Invalidate();
}

int TStaticText::LineHeight(win::HDC dc) const
{
    win::TEXTMETRIC metrics{};
    win::GetTextMetrics(dc, &metrics);
    return metrics.tmHeight;
}

win::SIZE TStaticText::TextExtent(int maxWidth)
{
    TCanvas& canvas = Canvas();
    canvas.SelectFont();
    std::vector<std::string> lines = BreakTextIntoLines(canvas.Handle(), Text(), maxWidth);
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, WidthOf(canvas.Handle(), line));
    return {widest, static_cast<int>(lines.size()) * LineHeight(canvas.Handle())};
}

std::vector<std::string> TStaticText::Lines()
{
    TCanvas& canvas = Canvas();
    canvas.SelectFont();
    return BreakTextIntoLines(canvas.Handle(), Text(), ClientWidth());
}

void TStaticText::Paint(TCanvas& canvas)
{
    win::HDC dc = canvas.Handle();
    int lineHeight = LineHeight(dc);
    int y = 0;
    for (const std::string& line : BreakTextIntoLines(dc, Text(), ClientWidth())) {
        int x = centered_ ? (ClientWidth() - WidthOf(dc, line)) / 2 : 0;
        win::TextOut(dc, x, y, line.data(), static_cast<int>(line.size()));
        y += lineHeight;
    }
}

} // namespace velmora
