// The colour dialog component.
#include "toolkit/dialogs/colour/ColorDialog.h"

#include "toolkit/core/Form.h"
#include "toolkit/dialogs/colour/ChooseColor.h"

namespace velmora {

// Keeps a colour and 16 custom colours between runs of the colour dialog. Execute copies them into
// a CHOOSECOLOR record, runs the dialog and takes the result back only when it returns true.
TColorDialog::TColorDialog(TComponent* owner) : TComponent(owner)
{
    customColors_.fill(win::RGB(255, 255, 255));
}

const ComponentClass& TColorDialog::StaticClass()
{
    static const ComponentClass dialogClass{"TColorDialog", [](TComponent* owner) { return new TColorDialog(owner); }};
    return dialogClass;
}

const ComponentClass& TColorDialog::Class() const
{
    return StaticClass();
}

const PropertyList& TColorDialog::PublishedProperties() const
{
    static const PropertyList list = TComponent::PublishedProperties().With({
        Write<TColorDialog, int>("Color", &TColorDialog::SetColor),
    });
    return list;
}

bool TColorDialog::Execute()
{
    win::CHOOSECOLOR choose;
    auto* form = dynamic_cast<TForm*>(Owner());
    // Without an owning form that already has a window, hwndOwner keeps its default.
    if (form && form->HandleAllocated())
        choose.hwndOwner = form->ExistingHandle();
    choose.rgbResult = win::ResolveColor(color_);
    // The member's own storage is lent, so whatever the call writes there is kept for the next
    // run, even when it returns false.
    choose.lpCustColors = customColors_.data();
    choose.Flags = win::CC_RGBINIT;
    if (!win::ChooseColor(&choose))
        return false;
    color_ = static_cast<win::ColorValue>(choose.rgbResult);
    return true;
}

} // namespace velmora
