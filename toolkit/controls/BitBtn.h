// The bitmap button: a push button with a glyph left of its caption, the pair centred on
// the face. Its kind sets caption, default or cancel role, modal result and glyph
// together: OK is the default button with the green tick and modal result OK; Cancel is
// the cancel button with the red cross and modal result Cancel.
#pragma once

#include "toolkit/controls/BitBtnGlyphs.h"
#include "toolkit/controls/Button.h"

namespace velmora {

enum TBitBtnKind { bkCustom, bkOK, bkCancel };

class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* owner) : TButton(owner) {}

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();
    const PropertyList& PublishedProperties() const override;

    TBitBtnKind Kind() const { return kind_; }
    void SetKind(TBitBtnKind kind);
    TButtonGlyph Glyph() const;

    // Pixels between the glyph and the caption.
    static constexpr int Spacing = 4;

protected:
    win::RECT PaintContent(TCanvas& canvas, const win::RECT& face) override;

private:
    TBitBtnKind kind_ = bkCustom;
};

} // namespace velmora
