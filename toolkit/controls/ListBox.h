// The list box: a column of text items in a sunken white field, one of them selected and
// highlighted, with a vertical scroll bar of its own when the items do not all fit. The
// user selects by clicking or dragging, with the arrow, page, Home and End keys, and by
// typing an item's first letter; each change the user makes runs OnClick, a double click
// on an item runs OnDblClick. A class derived from it may draw its items itself.
#pragma once

#include "toolkit/controls/ItemListControl.h"
#include "toolkit/controls/ListScrollBar.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TListBox : public TItemListControl {
public:
    explicit TListBox(TComponent* owner);

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();
    const PropertyList& PublishedProperties() const override;

    // Replacing or clearing the items scrolls back to the top; the selected item is
    // scrolled into view. The first item shown:
    int TopIndex() const { return topIndex_; }
    void SetTopIndex(int index);

    // The height of a row: the font's text height unless a derived class sets its own.
    int ItemHeight() const;
    // Rows that show whole.
    int VisibleRows() const;
    bool ScrollBarShown() const { return Count() > VisibleRows(); }
    // The item under a point in client coordinates, -1 where there is none.
    int ItemAtPos(win::POINT point) const;
    // Where an item is drawn now (it may lie outside the visible rows).
    win::RECT ItemRect(int index) const;
    const ListScrollBar& ScrollBar() const { return scrollBar_; }

    TNotifyEvent OnDblClick;

    bool WantsKey(win::UINT virtualKey) const override;
    void WndProc(TMessage& message) override;

protected:
    // Draws one row. The default draws the text, on the highlight colour when selected.
    virtual void DrawItem(TCanvas& canvas, int index, const win::RECT& rect, bool selected);
    // Where the focus rectangle of a row goes; the default is round the whole row.
    virtual win::RECT FocusRectOf(TCanvas& canvas, int index, const win::RECT& rect);
    // The rows' area inside the frame, less the scroll bar when one shows.
    win::RECT ItemsArea() const;
    win::RECT InsideFrame() const;
    // A derived class's own row height; 0 goes back to the font's.
    void SetItemHeight(int height);
    // A drop-down list has a single black line around it, not the sunken field.
    void SetFlatFrame(bool flat);
    // Selects as the user does: scrolls the item into view and runs OnClick on a change.
    void SelectByUser(int index);
    // The item under a point, or the nearest visible one when the point lies above or
    // below the rows (scrolling by one towards it); -1 with no items.
    int TrackedItemAt(win::POINT point);
    // The scroll bar's part under the point, and acting on a press of it.
    ListScrollBar::Part ScrollBarPartAt(win::POINT point) const;
    void PressScrollBar(ListScrollBar::Part part, win::POINT point);

    void CreateParams(TCreateParams& params) override;
    void Paint(TCanvas& canvas) override;
    bool EraseBackground(win::HDC dc) override;
    void MouseDown(TMouseButton button, unsigned shift, int x, int y) override;
    void MouseMove(unsigned shift, int x, int y) override;
    void MouseUp(TMouseButton button, unsigned shift, int x, int y) override;
    void DblClick(TMouseButton button, unsigned shift, int x, int y) override;
    bool KeyDown(win::UINT virtualKey, unsigned shift) override;
    void KeyPress(char character) override;
    void DoEnter() override;
    void DoExit() override;
    void Describe(WindowDetails& details) override;
    void FontChanged() override;
    void Resize() override;
    void ItemsReplacing() override { EndTracking(); }
    void ItemsReplaced() override;
    void ItemAdded() override;
    void ItemIndexChanged() override { ScrollIntoView(ItemIndex()); }

    void ScrollIntoView(int index);
    // Ends any press of the rows or the scroll bar.
    void EndTracking();

private:
    enum class Tracking { None, Rows, ScrollPart, Thumb };

    void UpdateScrollBar();
    void RepeatScrollPart();
    void ActOnScrollPart(ListScrollBar::Part part);

    int topIndex_ = 0;
    int ownItemHeight_ = 0;
    mutable int fontItemHeight_ = 0;
    bool flatFrame_ = false;
    ListScrollBar scrollBar_;
    Tracking tracking_ = Tracking::None;
    ListScrollBar::Part pressedPart_ = ListScrollBar::Part::None;
    win::POINT lastPoint_{};
    int thumbGrip_ = 0;
};

} // namespace velmora
