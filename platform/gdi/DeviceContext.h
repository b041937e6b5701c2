// A device context: drawing attributes, coordinates and clipping over one bitmap, and
// every drawing operation in logical coordinates. A memory DC draws on the bitmap
// selected into it; a surface DC draws on a shared bitmap (the screen) at a device
// origin and inside a system clip region.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/LogicalFont.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/RasterOp.h"
#include "platform/gdi/Rasterizer.h"
#include "platform/gdi/Region.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velmora {

// An object as a DC holds it: its handle, to give back when it is replaced, and the
// object itself, which outlives the handle while it stays selected.
template <typename Object>
struct Selected {
    std::uint16_t handle = 0;
    std::shared_ptr<Object> object;
};

class DeviceContext {
public:
    enum class Kind { Memory, Surface };

    struct Attributes {
        Selected<Pen> pen;
        Selected<Brush> brush;
        Selected<LogicalFont> font;
        win::COLORREF textColor = 0x000000;
        win::COLORREF backgroundColor = 0xFFFFFF;
        int backgroundMode = win::OPAQUE;
        int rop2 = win::R2_COPYPEN;
        win::UINT textAlign = 0;
        win::POINT brushOrigin;
        win::POINT viewportOrigin;
        win::POINT windowOrigin;
        win::POINT position;
        // The program's clip region in device coordinates; none means no limit.
        std::optional<Region> clip;
    };

    DeviceContext(Kind kind, Selected<Bitmap> bitmap, const Attributes& defaults);

    Kind GetKind() const { return kind_; }
    const Selected<Bitmap>& Target() const { return bitmap_; }
    void SetTarget(Selected<Bitmap> bitmap);

    const Attributes& State() const { return state_; }
    // Changes attributes; call ClipChanged after changing the clip or an origin.
    Attributes& MutableState() { return state_; }
    void ClipChanged() { clipValid_ = false; }
    void ResetState(const Attributes& defaults);
    int Save();
    bool Restore(int level);

    win::POINT DeviceOrigin() const { return deviceOrigin_; }
    void SetDeviceOrigin(win::POINT origin);
    void SetSystemClip(std::optional<Region> region);

    // Logical point to device point (relative to the device origin), and back.
    win::POINT ToDevice(win::POINT logical) const;
    win::POINT ToLogical(win::POINT device) const;
    win::RECT ToDevice(const win::RECT& logical) const;

    // The clip in bitmap coordinates: the bitmap, the system clip and the program's.
    const std::vector<win::RECT>& EffectiveClip();
    // The clip's bounds in logical coordinates, and its kind (NULLREGION, ...).
    int ClipBox(win::RECT* box);
    bool IsVisible(win::POINT logical);

    void FillRect(const win::RECT& rect, const Brush& brush);
    void FrameRect(const win::RECT& rect, const Brush& brush);
    void FillRegion(const Region& region, const Brush& brush);
    void PatBlt(win::RECT rect, RopTable table);
    bool BitBlt(win::RECT rect, DeviceContext* source, win::POINT sourceLogical, RopTable table);
    win::COLORREF SetPixel(win::POINT point, win::COLORREF color);
    win::COLORREF GetPixel(win::POINT point);
    void LineTo(win::POINT point);
    void Polyline(std::span<const win::POINT> points);
    void RoundShape(const win::RECT& rect, int ellipseWidth, int ellipseHeight);
    void Polygon(std::span<const win::POINT> points);

    void TextOut(win::POINT point, std::string_view text);
    void ExtTextOut(win::POINT point, win::UINT options, const win::RECT* rect, std::string_view text);
    int DrawText(std::string_view text, win::RECT* rect, win::UINT format);

private:
    win::POINT ToSurface(win::POINT logical) const;
    win::RECT ToSurface(const win::RECT& logical) const;
    win::POINT SurfaceBrushOrigin() const;
    win::RECT ClipBounds();
    void DrawPenSpans(std::span<const Span> spans);
    template <typename Draw>
    void ClippedTo(const win::RECT& rect, Draw draw);
    void DrawRun(const Font& font, win::POINT surfaceTopLeft, std::string_view text,
                 const std::vector<std::size_t>& underlined, bool expandTabs);

    Kind kind_;
    Selected<Bitmap> bitmap_;
    Attributes state_;
    std::vector<Attributes> saved_;
    win::POINT deviceOrigin_;
    std::optional<Region> systemClip_;
    // While text is drawn into a rectangle: that rectangle, in device coordinates.
    std::optional<win::RECT> textClip_;
    std::vector<win::RECT> clip_;
    bool clipValid_ = false;
};

} // namespace velmora
