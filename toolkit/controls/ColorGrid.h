// The 16-colour grid: cells of the default palette's sixteen VGA colours, of which the
// user chooses a foreground cell with the left button or the arrow keys and a
// background cell with the right button. Cell k shows palette entry k for k 0..7 and
// k + 4 for 8..15; cell number = row * columns + column. A choice that is switched off
// (ForegroundEnabled, BackgroundEnabled) is not shown and not made by clicks, unless
// ClickEnablesColor, with which a click makes it and switches it on. The change event
// runs whenever the chosen foreground or background cell changes, and only then.
#pragma once

#include "toolkit/core/WinControl.h"

namespace velmora {

// Columns x rows.
enum TGridOrdering { go16x1, go8x2, go4x4, go2x8, go1x16 };

class TColorGrid : public TWinControl {
public:
    static constexpr int CellCount = 16;

    explicit TColorGrid(TComponent* owner);

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();
    const PropertyList& PublishedProperties() const override;

    TGridOrdering GridOrdering() const { return ordering_; }
    void SetGridOrdering(TGridOrdering ordering);
    int Columns() const;
    int Rows() const { return CellCount / Columns(); }

    // Indices are limited to the cells.
    int ForegroundIndex() const { return foreground_.cell; }
    void SetForegroundIndex(int cell);
    int BackgroundIndex() const { return background_.cell; }
    void SetBackgroundIndex(int cell);
    bool ForegroundEnabled() const { return foreground_.enabled; }
    void SetForegroundEnabled(bool enabled);
    bool BackgroundEnabled() const { return background_.enabled; }
    void SetBackgroundEnabled(bool enabled);
    bool ClickEnablesColor() const { return clickEnablesColor_; }
    void SetClickEnablesColor(bool enables) { clickEnablesColor_ = enables; }

    // The RGB colour of a cell, and of the chosen cells.
    static win::COLORREF CellColor(int cell);
    win::COLORREF ForegroundColor() const { return CellColor(foreground_.cell); }
    win::COLORREF BackgroundColor() const { return CellColor(background_.cell); }

    // A cell's rectangle in client coordinates, and the cell under a point (-1 for none).
    win::RECT CellRect(int cell) const;
    int CellAt(int x, int y) const;

    TNotifyEvent OnChange;
    virtual void Change();

    // The arrow keys move the foreground cell (stopping at the grid's edges).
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
    struct Choice {
        int cell;
        bool enabled;
    };

    // The user's choice of a cell: makes it (switching the choice on where clicks may)
    // and runs the change event if the chosen cell is another than before.
    void Choose(Choice& choice, int cell);
    void SetCell(Choice& choice, int cell);
    void PaintCell(win::HDC dc, int cell);

    TGridOrdering ordering_ = go4x4;
    Choice foreground_{0, true};
    Choice background_{15, true};
    bool clickEnablesColor_ = false;
};

} // namespace velmora
