// ChooseColor: the record read into the dialog's set-up, and the dialog's result
// written back only when the user confirms.
#include "toolkit/dialogs/colour/ChooseColor.h"

#include "toolkit/core/Application.h"
#include "toolkit/dialogs/colour/ColorDialogForm.h"

#include <algorithm>
#include <stdexcept>

namespace win {

static_assert(CustomColorCount == velmora::CustomColorCells, "the record holds the dialog's custom colours");

BOOL ChooseColor(CHOOSECOLOR* choose)
{
    using velmora::Application;
    if (!choose || choose->lStructSize != sizeof(CHOOSECOLOR) || !choose->lpCustColors || !Application)
        return FALSE;
    velmora::ColorDialogSetup setup;
    setup.color = (choose->Flags & CC_RGBINIT) ? choose->rgbResult : RGB(0, 0, 0);
    setup.customColors.assign(choose->lpCustColors, choose->lpCustColors + CustomColorCount);
    setup.fullOpen = (choose->Flags & CC_FULLOPEN) != 0;
    setup.preventFullOpen = (choose->Flags & CC_PREVENTFULLOPEN) != 0;
    setup.owner = choose->hwndOwner;
    velmora::TColorDialogForm dialog(nullptr, setup);
    try {
        dialog.HandleNeeded();
    } catch (const std::runtime_error&) {
        return FALSE; // no window system to show it on
    }
    if (!dialog.Execute())
        return FALSE;
    choose->rgbResult = dialog.CurrentColor();
    std::copy(dialog.CustomColors().begin(), dialog.CustomColors().end(), choose->lpCustColors);
    return TRUE;
}

} // namespace win
