// The base of the list box and the combo box: a list of text items and the one selected
// among them. Replacing the items selects none; an index outside the items selects none;
// a change made by the program runs no event. Each derived control keeps what it shows of
// the items in step through the hooks below.
#pragma once

#include "toolkit/core/WinControl.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TItemListControl : public TWinControl {
public:
    explicit TItemListControl(TComponent* owner);

    const PropertyList& PublishedProperties() const override;

    const std::vector<std::string>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    void SetItems(std::vector<std::string> items);
    void SetItemTexts(const velmora::Items& items);
    void AddItem(std::string_view item);
    void Clear();

    // -1 for none.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);

protected:
    // Around a replacement of the items: before it (a press in progress ends), and after
    // it, before the control repaints.
    virtual void ItemsReplacing() {}
    virtual void ItemsReplaced() {}
    // An item came at the end.
    virtual void ItemAdded() {}
    // The selection moved; the control repaints after this.
    virtual void ItemIndexChanged() {}

private:
    std::vector<std::string> items_;
    int itemIndex_ = -1;
};

} // namespace velmora
