// The balloon settings' component.
#include "Balloon/BalloonHint.h"

#include "Balloon/BalloonHintWindow.h"
#include "Balloon/BalloonUnit.h"
#include "platform/user/WinUser.h"
#include "toolkit/core/Application.h"

#include <algorithm>

namespace velmora {

TBalloonHint::TBalloonHint(TComponent* owner) : TComponent(owner)
{
    BalloonSettings.Shape = bsRoundRect;
}

const ComponentClass& TBalloonHint::StaticClass()
{
    static const ComponentClass hintClass{"TBalloonHint", [](TComponent* owner) { return new TBalloonHint(owner); }};
    return hintClass;
}

const ComponentClass& TBalloonHint::Class() const
{
    return StaticClass();
}

const PropertyList& TBalloonHint::PublishedProperties() const
{
    static const PropertyList list = TComponent::PublishedProperties().With({
        Write<TBalloonHint, bool>("Active", &TBalloonHint::SetActive),
        Write<TBalloonHint, std::int16_t>("MaxWidth", &TBalloonHint::SetMaxWidth),
        Write<TBalloonHint, TBalloonPosition>("Position", &TBalloonHint::SetPosition),
        Write<TBalloonHint, TShadowDepth>("ShadowDepth", &TBalloonHint::SetShadowDepth),
        Write<TBalloonHint, TBalloonShape>("Shape", &TBalloonHint::SetShape),
    });
    return list;
}

bool TBalloonHint::Active() const
{
    return Application && Application->HintWindowClass() == &TBalloonHintWindow::StaticClass();
}

void TBalloonHint::SetActive(bool active)
{
    if (active != Active())
        SelectHintWindowClass(active);
}

void TBalloonHint::SetMaxWidth(std::int16_t maxWidth)
{
    // The screen object, when the toolkit has started; the window system's answer is the same.
    const int screenWidth = Screen ? Screen->Width() : win::GetSystemMetrics(win::SM_CXSCREEN);
    BalloonSettings.MaxWidth = static_cast<std::int16_t>(std::min<int>(maxWidth, screenWidth));
    UpdateEffectiveMaxWidth(screenWidth);
}

} // namespace velmora
