// The radio group: a group box whose items are radio buttons that it draws itself, in
// columns, one selected at a time. The selection is a signed 16-bit item index: -1 for
// none; setting it brings it into -1..count-1 (above the last item selects the last,
// below -1 selects none). Its click event runs when the index changes. The group is one
// tab stop; the arrow keys move the selection within it, wrapping round.
#pragma once

#include "toolkit/controls/GroupBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

class TRadioGroup : public TGroupBox {
public:
    explicit TRadioGroup(TComponent* owner);

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();
    const PropertyList& PublishedProperties() const override;

    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(const velmora::Items& items);
    int ItemCount() const { return static_cast<int>(items_.size()); }
    std::int16_t ItemIndex() const { return itemIndex_; }
    void SetItemIndex(std::int16_t index);
    int Columns() const { return columns_; }
    void SetColumns(int columns);

    // The rectangle of an item's mark and caption, in client coordinates: the space
    // under the caption line is split into equal columns and rows, items running down
    // each column in turn.
    win::RECT ItemRect(int item) const;
    // The item under a client point, or -1.
    int ItemAt(int x, int y) const;

    bool WantsKey(win::UINT virtualKey) const override;
    // The caption's letter focuses the group.
    bool DialogChar(char letter) override;
    void WndProc(TMessage& message) override;

protected:
    void Paint(TCanvas& canvas) override;
    void MouseDown(TMouseButton button, unsigned shift, int x, int y) override;
    void MouseMove(unsigned shift, int x, int y) override;
    void MouseUp(TMouseButton button, unsigned shift, int x, int y) override;
    void DblClick(TMouseButton button, unsigned shift, int x, int y) override;
    bool KeyDown(win::UINT virtualKey, unsigned shift) override;
    void DoEnter() override;
    void DoExit() override;
    void Describe(WindowDetails& details) override;

private:
    // The item the focus rectangle marks: the selected one, else the first.
    int FocusItem() const { return itemIndex_ >= 0 ? itemIndex_ : 0; }
    void PaintItem(win::HDC dc, int item, int lineHeight);
    win::RECT ItemRect(int item, int lineHeight) const;
    void SetPressedItem(int item, bool inside);
    void CancelPress();

    std::vector<std::string> items_;
    std::int16_t itemIndex_ = -1;
    int columns_ = 1;
    // The item held by the mouse, -1 for none, and whether the pointer is over it.
    int pressedItem_ = -1;
    bool pressedInside_ = false;
};

} // namespace velmora
