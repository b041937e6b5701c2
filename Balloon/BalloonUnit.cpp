// The balloon unit's initialisation and exit.
#include "Balloon/BalloonUnit.h"

#include "Balloon/BalloonHint.h"
#include "Balloon/BalloonHintWindow.h"
#include "Balloon/BalloonHook.h"
#include "Balloon/BalloonSettings.h"
#include "toolkit/Units.h"
#include "toolkit/core/Application.h"

namespace velmora {

void SelectHintWindowClass(bool balloon)
{
    if (!Application)
        return;
    const bool showHint = Application->ShowHint();
    Application->SetShowHint(false);
    Application->SetHintWindowClass(balloon ? &TBalloonHintWindow::StaticClass() : &THintWindow::StaticClass());
    Application->SetShowHint(showHint);
}

void InitializeBalloonUnit()
{
    RegisterComponentClass(TBalloonHint::StaticClass());
    ResetBalloonSettings();
    FreeShadowPattern();
    ShadowPattern = CreateShadowPattern();
    SelectHintWindowClass(true);
    AddExitProc([] {
        // A balloon destroyed while it showed, or still showing now, had no hide to
        // remove its hook.
        RemoveBalloonHook();
        FreeShadowPattern();
    });
}

} // namespace velmora
