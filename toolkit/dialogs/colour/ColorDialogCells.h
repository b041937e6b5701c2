// The colour dialog's boxes of colour cells: the 48 basic colours and the 16 custom
// ones. Each cell is a small sunken field of its colour; the chosen cell has a black
// frame around it, and the cell with the focus a dotted one. A click or the arrow keys
// choose a cell; a double click chooses it and runs OnDblClick.
#pragma once

#include "toolkit/core/WinControl.h"

#include <vector>

namespace velmora {

class TColorCells : public TWinControl {
public:
    explicit TColorCells(TComponent* owner);

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();

    const std::vector<win::COLORREF>& Colors() const { return colors_; }
    void SetColors(const std::vector<win::COLORREF>& colors);
    void SetCellColor(int index, win::COLORREF color);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    int Rows() const;

    // The chosen cell, -1 for none. Choosing another one runs OnChange.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    // The first cell of this colour, -1 for none.
    int IndexOf(win::COLORREF color) const;

    TNotifyEvent OnChange;
    TNotifyEvent OnDblClick;

    // The cell's rectangle in client coordinates: its sunken field.
    win::RECT CellRect(int index) const;

    bool WantsKey(win::UINT virtualKey) const override;

protected:
    void Paint(TCanvas& canvas) override;
    void MouseDown(TMouseButton button, unsigned shift, int x, int y) override;
    void DblClick(TMouseButton button, unsigned shift, int x, int y) override;
    bool KeyDown(win::UINT virtualKey, unsigned shift) override;
    void DoEnter() override { Invalidate(); }
    void DoExit() override { Invalidate(); }
    void Describe(WindowDetails& details) override;

private:
    int CellAt(int x, int y) const;
    // The cell the arrow keys move from: the chosen one, or the first.
    int FocusIndex() const { return itemIndex_ >= 0 ? itemIndex_ : 0; }
    int Count() const { return static_cast<int>(colors_.size()); }

    std::vector<win::COLORREF> colors_;
    int columns_ = 8;
    int itemIndex_ = -1;
};

} // namespace velmora
