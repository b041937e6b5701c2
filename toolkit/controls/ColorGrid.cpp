// The 16-colour grid: its cells, the foreground and background choices, drawing, mouse
// and keys.
#include "toolkit/controls/ColorGrid.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"

#include <algorithm>
#include <array>
#include <string>

namespace velmora {
namespace {

// Pairs an ordering with its number of columns. The rows aren't stored, because Rows() divides the
// 16 cells by the columns; a column count in the table must therefore divide 16 evenly.
struct Ordering {
    TGridOrdering ordering;
    int columns;
};

constexpr std::array<Ordering, 5> Orderings{{
    {go16x1, 16},
    {go8x2, 8},
    {go4x4, 4},
    {go2x8, 2},
    {go1x16, 1},
}};

// The default palette's entries 8 to 11 are not VGA colours: the grid passes over them.
int PaletteEntryOfCell(int cell)
{
    // Cell 7 gives entry 7, cell 8 gives entry 12 and cell 15 gives entry 19.
    return cell < 8 ? cell : cell + 4;
}

// White on dark colours, black on light ones.
win::COLORREF MarkerColorOn(win::COLORREF color)
{
    // A weighted mean of the channels, in percent, that follows how bright they look to the eye.
    // Pure green gives 255 * 59 / 100 = 150 and so a black marker; pure red gives 76 and a white
    // one.
    int brightness = (win::GetRValue(color) * 30 + win::GetGValue(color) * 59 + win::GetBValue(color) * 11) / 100;
    return brightness < 128 ? win::RGB(255, 255, 255) : win::RGB(0, 0, 0);
}

} // namespace

TColorGrid::TColorGrid(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(true);
}

const ComponentClass& TColorGrid::StaticClass()
{
    static const ComponentClass gridClass{"TColorGrid", [](TComponent* owner) { return new TColorGrid(owner); }};
    return gridClass;
}

const ComponentClass& TColorGrid::Class() const
{
    return StaticClass();
}

const PropertyList& TColorGrid::PublishedProperties() const
{
    // The switches before the cells; the event last, so that a layout's values run none.
    static const PropertyList list = TWinControl::PublishedProperties().With({
        Write<TColorGrid, TGridOrdering>("GridOrdering", &TColorGrid::SetGridOrdering),
        Write<TColorGrid, bool>("ClickEnablesColor", &TColorGrid::SetClickEnablesColor),
        Write<TColorGrid, bool>("ForegroundEnabled", &TColorGrid::SetForegroundEnabled),
        Write<TColorGrid, bool>("BackgroundEnabled", &TColorGrid::SetBackgroundEnabled),
        Write<TColorGrid, int>("ForegroundIndex", &TColorGrid::SetForegroundIndex),
        Write<TColorGrid, int>("BackgroundIndex", &TColorGrid::SetBackgroundIndex),
        WriteEvent<TColorGrid>("OnChange", &TColorGrid::OnChange),
    });
    return list;
}

// The chosen cells keep their numbers and just move on screen, so no change event runs. Cell 5 is
// at column 1, row 1 in go4x4 and at column 5, row 0 in go8x2.
void TColorGrid::SetGridOrdering(TGridOrdering ordering)
{
    if (ordering_ == ordering)
        return;
    ordering_ = ordering;
    Invalidate();
}

int TColorGrid::Columns() const
{
    for (const Ordering& entry : Orderings)
        if (entry.ordering == ordering_)
            return entry.columns;
    // Reached for a value that the table doesn't hold. It must not be zero, since Rows() and
    // CellRect divide by it.
    return 4;
}

void TColorGrid::SetForegroundIndex(int cell)
{
    SetCell(foreground_, cell);
}

void TColorGrid::SetBackgroundIndex(int cell)
{
    SetCell(background_, cell);
}

// The program's way to set a cell, whether or not the choice is switched on. The cell is limited
// before it is compared, so setting 20 while cell 15 is chosen changes nothing and runs no event.
void TColorGrid::SetCell(Choice& choice, int cell)
{
    cell = std::clamp(cell, 0, CellCount - 1);
    if (choice.cell == cell)
        return;
    choice.cell = cell;
    Invalidate();
    Change();
}

// Switching the choice on or off keeps its cell number and runs no change event, so switching it
// on again shows the earlier cell.
void TColorGrid::SetForegroundEnabled(bool enabled)
{
    if (foreground_.enabled == enabled)
        return;
    foreground_.enabled = enabled;
    Invalidate();
}

void TColorGrid::SetBackgroundEnabled(bool enabled)
{
    if (background_.enabled == enabled)
        return;
    background_.enabled = enabled;
    Invalidate();
}

void TColorGrid::Choose(Choice& choice, int cell)
{
    // A choice that is off has no chosen cell: making it is a change whatever the cell.
    bool unchanged = choice.enabled && choice.cell == cell;
    // With the choice off and clickEnablesColor_ false, the click ends here. With it true, a click
    // on the cell number still stored goes on: unchanged is false because the choice was off, so
    // it is switched on and the event runs.
    if (!choice.enabled && !clickEnablesColor_)
        return;
    if (unchanged)
        return;
    choice.enabled = true;
    choice.cell = cell;
    Invalidate();
    Change();
}

void TColorGrid::Change()
{
    if (OnChange)
        OnChange();
}

win::COLORREF TColorGrid::CellColor(int cell)
{
    // A number outside the grid gives the colour of the nearest end cell, which keeps the palette
    // index within range.
    cell = std::clamp(cell, 0, CellCount - 1);
    return win::PaletteColor(win::DefaultPalette()[static_cast<std::size_t>(PaletteEntryOfCell(cell))]);
}

// Edges are computed from the full width and height, so neighbouring cells share an edge and the
// last one ends at the control's edge. A width of 102 over 4 columns puts the edges at 0, 25, 51,
// 76 and 102. A number outside the grid gives an empty rectangle.
win::RECT TColorGrid::CellRect(int cell) const
{
    if (cell < 0 || cell >= CellCount)
        return {};
    int columns = Columns();
    int rows = Rows();
    int column = cell % columns;
    int row = cell / columns;
    // Spread the pixels that do not divide evenly over the cells.
    return {column * Width() / columns, row * Height() / rows, (column + 1) * Width() / columns,
            (row + 1) * Height() / rows};
}

// Testing the same rectangles that are painted keeps clicks in step with the drawing, also where
// cells differ by a pixel. PtInRect leaves out the right and bottom edges, so a point on a shared
// edge belongs to the later cell.
int TColorGrid::CellAt(int x, int y) const
{
    for (int cell = 0; cell < CellCount; ++cell) {
        win::RECT rect = CellRect(cell);
        if (win::PtInRect(&rect, {x, y}))
            return cell;
    }
    return -1;
}

void TColorGrid::Paint(TCanvas& canvas)
{
    for (int cell = 0; cell < CellCount; ++cell)
        PaintCell(canvas.Handle(), cell);
}

void TColorGrid::PaintCell(win::HDC dc, int cell)
{
    win::RECT rect = CellRect(cell);
    DrawSunkenField(dc, rect);
    win::COLORREF color = CellColor(cell);
    FillColor(dc, rect, static_cast<win::ColorValue>(color));
    bool isForeground = foreground_.enabled && foreground_.cell == cell;
    bool isBackground = background_.enabled && background_.cell == cell;
    // The shared marker is tested first; otherwise a cell chosen for both would show just one of
    // them.
    const char* marker = isForeground && isBackground ? "FB" : isForeground ? "FG" : isBackground ? "BG" : nullptr;
    if (marker) {
        constexpr win::UINT format = win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOPREFIX;
        DrawCaption(dc, marker, rect, format, static_cast<win::ColorValue>(MarkerColorOn(color)), Enabled());
    }
    // While the foreground is off it has no cell to mark, so the focus rectangle goes to cell 0
    // and the focus stays visible.
    int focusCell = foreground_.enabled ? foreground_.cell : 0;
    if (Focused() && cell == focusCell) {
        win::RECT focus = rect;
        win::InflateRect(&focus, -2, -2);
        win::DrawFocusRect(dc, &focus);
    }
}

void TColorGrid::MouseDown(TMouseButton button, unsigned, int x, int y)
{
    int cell = CellAt(x, y);
    if (cell < 0 || button == TMouseButton::mbMiddle)
        return;
    if (CanFocus() && !Focused())
        SetFocus();
    // The middle button has been turned away above, before it could take the focus, so a button
    // other than the left sets the background here.
    Choose(button == TMouseButton::mbLeft ? foreground_ : background_, cell);
}

void TColorGrid::DblClick(TMouseButton button, unsigned shift, int x, int y)
{
    MouseDown(button, shift, x, y);
}

bool TColorGrid::WantsKey(win::UINT virtualKey) const
{
    return IsArrowKey(virtualKey);
}

bool TColorGrid::KeyDown(win::UINT virtualKey, unsigned)
{
    if (!WantsKey(virtualKey))
        return false;
    int columns = Columns();
    // Column and row are moved separately so that a step can't wrap into the next row. In 4
    // columns, cell 7 is column 3, row 1: Right gives column 4 and is dropped, Down gives 2 * 4 +
    // 3 = 11.
    int column = foreground_.cell % columns;
    int row = foreground_.cell / columns;
    switch (virtualKey) {
    case win::VK_LEFT:
        --column;
        break;
    case win::VK_RIGHT:
        ++column;
        break;
    case win::VK_UP:
        --row;
        break;
    // WantsKey has let just the arrow keys through, so this is the down arrow.
    default:
        ++row;
        break;
    }
    // The move goes through Choose, so it obeys the same switches as a left click: a foreground
    // that is off stays put unless clickEnablesColor_ is set.
    if (column >= 0 && column < columns && row >= 0 && row < Rows())
        Choose(foreground_, row * columns + column);
    // An arrow key is used up even at the grid's edge, where nothing moves.
    return true;
}

void TColorGrid::Describe(WindowDetails& details)
{
    details.itemIndex = foreground_.cell;
    details.color = ForegroundColor();
}

} // namespace velmora
