// The label: a caption drawn straight onto its parent, with no window and no background
// of its own, "&" underlining the letter after it. With AutoSize (the default) its width
// and height follow the caption in its font, also after the form is scaled.
#pragma once

#include "toolkit/core/GraphicControl.h"

namespace velmora {

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner) : TGraphicControl(owner) {}

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();
    const PropertyList& PublishedProperties() const override;

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

    void Paint(TCanvas& canvas) override;
    void SetParent(TWinControl* parent) override;
    // Repaints where the label was and where it goes.
    void SetBounds(int left, int top, int width, int height) override;
    // Scales the place; the size stays that of the caption in the font.
    void ChangeScale(int multiplier, int divisor) override;
    void Loaded() override { AdjustBounds(); }

protected:
    void TextChanged() override;
    void FontChanged() override;
    void EnabledChanged() override { Invalidate(); }
    void VisibleChanged() override { Invalidate(); }

private:
    void AdjustBounds();

    bool autoSize_ = true;
};

} // namespace velmora
