// The directory list and its two folder glyphs, drawn from pixel tables in the sixteen
// VGA colours Windows 3.1 drew them in.
#include "toolkit/dialogs/file/FileDialogDirectoryList.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"
#include "toolkit/dialogs/file/FileDialogListing.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace velmora {
namespace {

// Keeps one path, directory_, and derives the meaning of each row from it: rows up to CurrentIndex
// are the path's own folders, later ones its subfolders. SetDirectory builds the rows, and PathOf
// turns a row back into a path. LevelOf gives the indent that DrawItem and FocusRectOf share. The
// rows and directory_ have to change together, because no row records what it stands for.
constexpr int GlyphWidth = 16;
constexpr int GlyphHeight = 11;
constexpr int RowHeight = 16;
constexpr int GlyphGap = 3;

using Glyph = std::array<std::string_view, GlyphHeight>;

// k black, y yellow, w white, d dark yellow; "." lets the row show through.
// Pixel art drawn a row to a line; clang-format would pack the rows together.
// clang-format off
constexpr Glyph OpenFolder{
    "..kkkk..........",
    ".kwyyyk.........",
    "kwyyyyykkkkkk...",
    "kwykkkkkkkkkkkkk",
    "kwkyyyyyyyyyyyk.",
    "kwkyyyyyyyyyyyk.",
    "kkyyyyyyyyyyyk..",
    "kkyyyyyyyyyyyk..",
    "kyyyyyyyyyyyk...",
    "kkkkkkkkkkkkk...",
    "................",
};

constexpr Glyph ClosedFolder{
    "..kkkk..........",
    ".kwwwwk.........",
    "kkkkkkkkkkkkkkk.",
    "kwwwwwwwwwwwwwk.",
    "kwyyyyyyyyyyydk.",
    "kwyyyyyyyyyyydk.",
    "kwyyyyyyyyyyydk.",
    "kwyyyyyyyyyyydk.",
    "kwyyyyyyyyyyydk.",
    "kdddddddddddddk.",
    "kkkkkkkkkkkkkkk.",
};
// clang-format on

win::COLORREF GlyphColor(char code)
{
    switch (code) {
    case 'k':
        return win::RGB(0, 0, 0);
    case 'y':
        return win::RGB(255, 255, 0);
    case 'd':
        return win::RGB(128, 128, 0);
    default:
        return win::RGB(255, 255, 255);
    }
}

void DrawGlyph(win::HDC dc, const Glyph& glyph, int left, int top)
{
    for (int row = 0; row < GlyphHeight; ++row)
        for (int column = 0; column < GlyphWidth; ++column) {
            // The column is not checked against the row's length, so each string in a glyph table
            // must be GlyphWidth characters long.
            char code = glyph[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            if (code != '.' && code != ' ')
                win::SetPixel(dc, left + column, top + row, GlyphColor(code));
        }
}

} // namespace

TDirectoryListBox::TDirectoryListBox(TComponent* owner) : TListBox(owner), directory_(*DosPath::Root('C'))
{
    SetItemHeight(RowHeight);
}

const ComponentClass& TDirectoryListBox::StaticClass()
{
    static const ComponentClass directoryListClass{"TDirectoryListBox",
                                                   [](TComponent* owner) { return new TDirectoryListBox(owner); }};
    return directoryListClass;
}

const ComponentClass& TDirectoryListBox::Class() const
{
    return StaticClass();
}

void TDirectoryListBox::SetDirectory(const DosPath& directory)
{
    // Row 0 is the root, so a path of n names has its own row at n. For C:\WINDOWS\SYSTEM the rows
    // are the root, "windows" and "system", with the selection on row 2 and the subfolders from
    // row 3.
    directory_ = directory;
    std::vector<std::string> rows{LowerDosName(DosPath::Root(directory.Drive())->Text())};
    for (const std::string& name : directory.Names())
        rows.push_back(LowerDosName(name));
    for (std::string& name : ListSubdirectories(directory))
        rows.push_back(std::move(name));
    SetItems(std::move(rows));
    SetItemIndex(CurrentIndex());
}

DosPath TDirectoryListBox::PathOf(int index) const
{
    const std::vector<std::string>& names = directory_.Names();
    // An open row takes as many names as its index: row 0 is the root, row 1 the first folder
    // below it. An index of -1 would also give the root, so callers rule out an empty selection
    // first.
    if (index <= CurrentIndex()) {
        DosPath path = *DosPath::Root(directory_.Drive());
        for (int i = 0; i < index; ++i)
            path = *path.Child(names[static_cast<std::size_t>(i)]);
        return path;
    }
    std::optional<DosPath> child = directory_.Child(Items().at(static_cast<std::size_t>(index)));
    return child ? *child : directory_;
}

int TDirectoryListBox::LevelOf(int index) const
{
    // With the directory at row 2, rows 0 to 2 have levels 0 to 2 and all later rows level 3.
    return std::min(index, CurrentIndex() + 1);
}

void TDirectoryListBox::DrawItem(TCanvas& canvas, int index, const win::RECT& rect, bool selected)
{
    win::HDC dc = canvas.Handle();
    int left = rect.left + 2 + LevelOf(index) * IndentStep;
    DrawGlyph(dc, index <= CurrentIndex() ? OpenFolder : ClosedFolder, left,
              rect.top + (rect.bottom - rect.top - GlyphHeight) / 2);
    win::RECT text = FocusRectOf(canvas, index, rect);
    win::ColorValue textColor = canvas.Font().Color();
    if (selected) {
        FillColor(dc, text, win::SystemColorValue(win::COLOR_HIGHLIGHT));
        textColor = win::SystemColorValue(win::COLOR_HIGHLIGHTTEXT);
    }
    // This comes after the selection's colour so that a disabled list shows grey text on its
    // selected row too.
    if (!Enabled())
        textColor = win::SystemColorValue(win::COLOR_GRAYTEXT);
    win::SetTextColor(dc, win::ResolveColor(textColor));
    // FocusRectOf allows one pixel on each side of the name; taking it off again puts the text
    // just inside the highlight.
    win::InflateRect(&text, -1, 0);
    // DT_NOPREFIX keeps an "&" in a folder's name from being taken as an underline mark.
    win::DrawText(dc, Items()[static_cast<std::size_t>(index)], &text,
                  win::DT_SINGLELINE | win::DT_VCENTER | win::DT_NOPREFIX);
}

win::RECT TDirectoryListBox::FocusRectOf(TCanvas& canvas, int index, const win::RECT& rect)
{
    // With no such row there is no name to measure, so the whole rectangle is given back.
    if (index < 0 || index >= Count())
        return rect;
    int left = rect.left + 2 + LevelOf(index) * IndentStep + GlyphWidth + GlyphGap - 1;
    win::SIZE size{};
    const std::string& name = Items()[static_cast<std::size_t>(index)];
    win::GetTextExtentPoint(canvas.Handle(), name.data(), static_cast<int>(name.size()), &size);
    return {left, rect.top, std::min(rect.right, left + size.cx + 2), rect.bottom};
}

} // namespace velmora
