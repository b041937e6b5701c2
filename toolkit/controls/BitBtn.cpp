// The bitmap button's kinds and its face of glyph and caption.
#include "toolkit/controls/BitBtn.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"

#include <string_view>

namespace velmora {
namespace {

struct KindDefaults {
    std::string_view caption;
    bool isDefault;
    bool isCancel;
    int modalResult;
    TButtonGlyph glyph;
};

KindDefaults DefaultsOf(TBitBtnKind kind)
{
    switch (kind) {
    case bkOK:
        return {"OK", true, false, mrOk, TButtonGlyph::Tick};
    case bkCancel:
        return {"Cancel", false, true, mrCancel, TButtonGlyph::Cross};
    default:
        return {"", false, false, mrNone, TButtonGlyph::None};
    }
}

} // namespace

const ComponentClass& TBitBtn::StaticClass()
{
    static const ComponentClass bitBtnClass{"TBitBtn", [](TComponent* owner) { return new TBitBtn(owner); }};
    return bitBtnClass;
}

const ComponentClass& TBitBtn::Class() const
{
    return StaticClass();
}

const PropertyList& TBitBtn::PublishedProperties() const
{
    static const PropertyList list = TButton::PublishedProperties().With({
        Write<TBitBtn, TBitBtnKind>("Kind", &TBitBtn::SetKind),
    });
    return list;
}

void TBitBtn::SetKind(TBitBtnKind kind)
{
    if (kind_ == kind)
        return;
    kind_ = kind;
    Invalidate();
    if (kind == bkCustom)
        return;
    KindDefaults defaults = DefaultsOf(kind);
    SetCaption(defaults.caption);
    SetDefault(defaults.isDefault);
    SetCancel(defaults.isCancel);
    SetModalResult(defaults.modalResult);
}

TButtonGlyph TBitBtn::Glyph() const
{
    return DefaultsOf(kind_).glyph;
}

win::RECT TBitBtn::PaintContent(TCanvas& canvas, const win::RECT& face)
{
    TButtonGlyph glyph = Glyph();
    if (glyph == TButtonGlyph::None)
        return TButton::PaintContent(canvas, face);
    win::HDC dc = canvas.Handle();
    win::SIZE text = CaptionExtent(dc, Caption());
    int gap = text.cx > 0 ? Spacing : 0;
    int left = face.left + (face.right - face.left - (ButtonGlyphSize + gap + text.cx)) / 2;
    int glyphTop = face.top + (face.bottom - face.top - ButtonGlyphSize) / 2;
    DrawButtonGlyph(dc, glyph, left, glyphTop, Enabled());
    int textLeft = left + ButtonGlyphSize + gap;
    int textTop = face.top + (face.bottom - face.top - text.cy) / 2;
    win::RECT textRect{textLeft, textTop, textLeft + text.cx, textTop + text.cy};
    DrawCaption(dc, Caption(), textRect, win::DT_LEFT | win::DT_SINGLELINE | win::DT_NOCLIP, Font().Color(), Enabled());
    return textRect;
}

} // namespace velmora
