// The colour dialog as a component of a form: its colour goes in as the dialog's start
// and comes out when the user confirms; cancelling leaves it as it was. It starts black.
// The custom colours live as long as the component, white at first.
#pragma once

#include "platform/gdi/Color.h"
#include "toolkit/core/Component.h"

#include <array>

namespace velmora {

class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* owner);

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();
    const PropertyList& PublishedProperties() const override;

    win::ColorValue Color() const { return color_; }
    void SetColor(win::ColorValue color) { color_ = color; }
    const std::array<win::COLORREF, 16>& CustomColors() const { return customColors_; }

    // Runs the dialog over the owning form: true when the user confirmed.
    bool Execute();

private:
    win::ColorValue color_ = 0;
    std::array<win::COLORREF, 16> customColors_;
};

} // namespace velmora
