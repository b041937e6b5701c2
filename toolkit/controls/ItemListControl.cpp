// The items and the selection shared by the list box and the combo box.
#include "toolkit/controls/ItemListControl.h"

namespace velmora {

// Holds the items and the selected index, and tells derived controls of changes through hooks. A
// replacement runs one hook before and one after the new items are in place, then repaints; an
// added item runs its hook alone, so repainting is left to that hook.
TItemListControl::TItemListControl(TComponent* owner) : TWinControl(owner)
{
    SetColor(win::SystemColorValue(win::COLOR_WINDOW));
    SetTabStop(true);
}

const PropertyList& TItemListControl::PublishedProperties() const
{
    static const PropertyList list = TWinControl::PublishedProperties().With({
        Write<TItemListControl, velmora::Items>("Items", &TItemListControl::SetItemTexts),
        Write<TItemListControl, int>("ItemIndex", &TItemListControl::SetItemIndex),
    });
    return list;
}

void TItemListControl::SetItems(std::vector<std::string> items)
{
    ItemsReplacing();
    items_ = std::move(items);
    // Set directly, so ItemIndexChanged does not run. ItemsReplaced already finds the new items
    // with none selected.
    itemIndex_ = -1;
    ItemsReplaced();
    Invalidate();
}

void TItemListControl::SetItemTexts(const velmora::Items& items)
{
    SetItems(std::vector<std::string>(items.begin(), items.end()));
}

void TItemListControl::AddItem(std::string_view item)
{
    items_.emplace_back(item);
    ItemAdded();
}

void TItemListControl::Clear()
{
    SetItems({});
}

void TItemListControl::SetItemIndex(int index)
{
    // With 3 items, 3 and -5 both become -1, before the comparison, so they change nothing when
    // none is selected.
    if (index < 0 || index >= Count())
        index = -1;
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    ItemIndexChanged();
    Invalidate();
}

} // namespace velmora
