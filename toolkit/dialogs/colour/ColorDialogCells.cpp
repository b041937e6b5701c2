// Boxes of colour cells. A cell takes its share of the control, less a gap that holds
// the frames of the chosen and the focused cell.
#include "toolkit/dialogs/colour/ColorDialogCells.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"

#include <algorithm>

namespace velmora {
namespace {

// Between a cell's share and its sunken field.
constexpr int CellGap = 3;

// Draws a grid of colour cells and lets the mouse or the arrow keys choose one. CellRect is the
// single source of the geometry: Paint draws by it and CellAt finds the clicked cell by it. Mouse
// and keys both end in SetItemIndex, which limits the index, repaints and runs OnChange. That
// event also runs when code sets the index, so an owner that does so must expect it.
void FrameBlack(win::HDC dc, win::RECT rect, int width)
{
    win::COLORREF black = win::RGB(0, 0, 0);
    Frame3D(dc, rect, black, black, width);
}

} // namespace

TColorCells::TColorCells(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(true);
}

const ComponentClass& TColorCells::StaticClass()
{
    static const ComponentClass cellsClass{"TColorCells", [](TComponent* owner) { return new TColorCells(owner); }};
    return cellsClass;
}

const ComponentClass& TColorCells::Class() const
{
    return StaticClass();
}

void TColorCells::SetColors(const std::vector<win::COLORREF>& colors)
{
    if (colors_ == colors)
        return;
    colors_ = colors;
    // A choice past the end of a shorter list is dropped directly, without OnChange.
    if (itemIndex_ >= Count())
        itemIndex_ = -1;
    Invalidate();
}

void TColorCells::SetCellColor(int index, win::COLORREF color)
{
    if (index < 0 || index >= Count() || colors_[static_cast<std::size_t>(index)] == color)
        return;
    colors_[static_cast<std::size_t>(index)] = color;
    Invalidate();
}

void TColorCells::SetColumns(int columns)
{
    columns = std::max(columns, 1);
    if (columns_ == columns)
        return;
    columns_ = columns;
    Invalidate();
}

// Rounds up, so a partly filled last row counts: 17 cells in 8 columns give (17 + 7) / 8 = 3.
int TColorCells::Rows() const
{
    return (Count() + columns_ - 1) / columns_;
}

void TColorCells::SetItemIndex(int index)
{
    // With no cells the upper limit is -1 too, so the result is always "none". Setting the present
    // index again runs no OnChange.
    index = std::clamp(index, -1, Count() - 1);
    if (itemIndex_ == index)
        return;
    itemIndex_ = index;
    Invalidate();
    if (OnChange)
        OnChange();
}

int TColorCells::IndexOf(win::COLORREF color) const
{
    auto found = std::find(colors_.begin(), colors_.end(), color);
    return found == colors_.end() ? -1 : static_cast<int>(found - colors_.begin());
}

// In a 208 by 120 control with 48 cells in 8 columns the pitch is 26 by 20, so cell 9 (column 1,
// row 1) gets {29, 23, 49, 37}. Pixels left over by the division lie at the right and bottom and
// belong to no cell.
win::RECT TColorCells::CellRect(int index) const
{
    int rows = std::max(Rows(), 1);
    int pitchX = Width() / columns_;
    int pitchY = Height() / rows;
    int left = index % columns_ * pitchX;
    int top = index / columns_ * pitchY;
    return {left + CellGap, top + CellGap, left + pitchX - CellGap, top + pitchY - CellGap};
}

int TColorCells::CellAt(int x, int y) const
{
    for (int index = 0; index < Count(); ++index) {
        win::RECT share = CellRect(index);
        // Adding the gap back makes neighbouring shares meet, so a click between two fields still
        // hits a cell.
        win::InflateRect(&share, CellGap, CellGap);
        if (win::PtInRect(&share, {x, y}))
            return index;
    }
    return -1;
}

void TColorCells::Paint(TCanvas& canvas)
{
    win::HDC dc = canvas.Handle();
    for (int index = 0; index < Count(); ++index) {
        win::RECT field = CellRect(index);
        DrawSunkenField(dc, field);
        FillColor(dc, field, static_cast<win::ColorValue>(colors_[static_cast<std::size_t>(index)]));
    }
    if (itemIndex_ >= 0) {
        win::RECT chosen = CellRect(itemIndex_);
        // Two of the three gap pixels go to this frame; the outermost is left for the focus
        // rectangle below.
        win::InflateRect(&chosen, 2, 2);
        FrameBlack(dc, chosen, 2);
    }
    if (Focused()) {
        win::RECT focus = CellRect(FocusIndex());
        win::InflateRect(&focus, CellGap, CellGap);
        win::DrawFocusRect(dc, &focus);
    }
}

void TColorCells::MouseDown(TMouseButton button, unsigned, int x, int y)
{
    if (button != TMouseButton::mbLeft)
        return;
    int index = CellAt(x, y);
    if (CanFocus())
        SetFocus();
    if (index >= 0)
        SetItemIndex(index);
}

void TColorCells::DblClick(TMouseButton button, unsigned shift, int x, int y)
{
    // The cell is chosen first, so OnChange has run before OnDblClick acts on the choice.
    MouseDown(button, shift, x, y);
    if (button == TMouseButton::mbLeft && CellAt(x, y) >= 0 && OnDblClick)
        OnDblClick();
}

bool TColorCells::WantsKey(win::UINT virtualKey) const
{
    return IsArrowKey(virtualKey);
}

bool TColorCells::KeyDown(win::UINT virtualKey, unsigned)
{
    if (!WantsKey(virtualKey) || Count() == 0)
        return false;
    int index = FocusIndex();
    int column = index % columns_;
    int row = index / columns_;
    switch (virtualKey) {
    case win::VK_LEFT:
        // Left and Right run through all the cells and wrap: with 16 cells, Left from 0 gives (0 +
        // 15) % 16 = 15.
        index = (index + Count() - 1) % Count();
        break;
    case win::VK_RIGHT:
        index = (index + 1) % Count();
        break;
    case win::VK_UP:
        // Up and Down keep the column and stop at the first and last row.
        index = std::max(row - 1, 0) * columns_ + column;
        break;
    default:
        index = std::min(row + 1, Rows() - 1) * columns_ + column;
        break;
    }
    // Down into a short last row can point past the end; the last cell is taken instead.
    SetItemIndex(std::min(index, Count() - 1));
    return true;
}

void TColorCells::Describe(WindowDetails& details)
{
    details.itemIndex = itemIndex_;
    if (itemIndex_ >= 0)
        details.color = colors_[static_cast<std::size_t>(itemIndex_)];
}

} // namespace velmora
