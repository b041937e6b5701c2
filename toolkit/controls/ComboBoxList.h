// The list that a drop-down combo box drops: a top-level popup below the box, with a
// single black frame, that never takes the focus or the activation. While it shows it
// holds the mouse capture, so that a press anywhere else closes it; the keys stay with
// the combo box, which moves the highlight in it.
#pragma once

#include "toolkit/controls/ListBox.h"

namespace velmora {

// What the dropped list tells the box it drops from.
class TDropDownBox {
public:
    // Closes the list; with `accept` the item highlighted in it becomes the selection.
    virtual void CloseUp(bool accept) = 0;
    // The list's mouse press on the box's arrow button is over.
    virtual void ReleaseButton() = 0;

protected:
    ~TDropDownBox() = default;
};

class TComboBoxList : public TListBox {
public:
    // Owned by the box, and showing the items in its font.
    TComboBoxList(TControl& box, TDropDownBox& dropper);

    const ComponentClass& Class() const override;

    // Shows the list at a rectangle in screen coordinates with the box's items and the
    // selected one highlighted, and takes the capture.
    void Open(const win::RECT& screenRect, const std::vector<std::string>& items, int itemIndex);
    // Hides the list and gives the capture back.
    void Close();
    bool IsOpen() const { return open_; }

    // Moves the highlight as the key would; false for a key that moves nothing.
    bool MoveHighlight(win::UINT virtualKey);
    void HighlightLetter(char letter);

    bool CanFocus() const override { return false; }
    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void MouseDown(TMouseButton button, unsigned shift, int x, int y) override;
    void MouseMove(unsigned shift, int x, int y) override;
    void MouseUp(TMouseButton button, unsigned shift, int x, int y) override;
    void DblClick(TMouseButton button, unsigned shift, int x, int y) override;

private:
    bool InRows(int x, int y) const;

    TControl& box_;
    TDropDownBox& dropper_;
    bool open_ = false;
    // The pointer has been over the rows with the button held since the list opened, or
    // the press began in them: releasing over an item then chooses it.
    bool choosing_ = false;
};

} // namespace velmora
