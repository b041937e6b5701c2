// The combo box of the drop-down list kind: a closed box showing the selected item, with
// an arrow button at its right end that drops the whole list below it. The arrow button
// (or a click anywhere on the box), Alt+Down, Alt+Up and F4 drop and close the list; a
// click on an item or Enter chooses, Esc and a click elsewhere close it unchanged. While
// the list is closed, the arrow, page, Home and End keys and an item's first letter
// change the selection directly. Every change the user makes runs OnChange.
#pragma once

#include "toolkit/controls/ComboBoxList.h"
#include "toolkit/controls/ItemListControl.h"

namespace velmora {

class TComboBox : public TItemListControl, private TDropDownBox {
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();
    const PropertyList& PublishedProperties() const override;

    // How many rows the dropped list shows before it scrolls.
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int count);

    bool DroppedDown() const;
    void SetDroppedDown(bool dropped);

    TNotifyEvent OnChange;
    // Runs OnChange; an exception from it goes to the caller.
    virtual void Change();

    bool WantsKey(win::UINT virtualKey) const override;
    void WndProc(TMessage& message) override;

    // The arrow button's rectangle in client coordinates.
    win::RECT ButtonRect() const;

protected:
    void Paint(TCanvas& canvas) override;
    bool EraseBackground(win::HDC dc) override;
    void MouseDown(TMouseButton button, unsigned shift, int x, int y) override;
    void DblClick(TMouseButton button, unsigned shift, int x, int y) override;
    bool KeyDown(win::UINT virtualKey, unsigned shift) override;
    void KeyPress(char character) override;
    void DoEnter() override;
    void DoExit() override;
    void Describe(WindowDetails& details) override;
    void ItemsReplacing() override { CloseUp(false); }
    // The box's text (its window text) is the selected item's.
    void ItemsReplaced() override;
    void ItemIndexChanged() override;

private:
    // Closes the dropped list; with `accept` the item highlighted in it becomes the
    // selection (running OnChange when it differs).
    void CloseUp(bool accept) override;
    void DropDown();
    // The list's mouse press on the arrow button is over: it stops looking pressed.
    void ReleaseButton() override;
    // Selects as the user does: OnChange on a change.
    void SelectByUser(int index);
    TComboBoxList& List();

    int dropDownCount_ = 8;
    bool buttonPressed_ = false;
    TComboBoxList* list_ = nullptr;
};

} // namespace velmora
