// The controls' shared drawing in Windows 3.1's three-dimensional dialog style.
#include "toolkit/core/ControlPaint.h"

#include "platform/gdi/Gdi.h"

namespace velmora {
namespace {

// LineTo leaves out the end pixel, so a line from x 1 to x 9 paints 1 to 8; the callers choose
// their end points by that. The old pen goes back first, because a pen must not be deleted while
// selected.
void Line(win::HDC dc, int x1, int y1, int x2, int y2, win::COLORREF color)
{
    win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, color);
    win::HPEN previous = win::SelectObject(dc, pen);
    win::MoveToEx(dc, x1, y1, nullptr);
    win::LineTo(dc, x2, y2);
    win::SelectObject(dc, previous);
    win::DeleteObject(pen);
}

win::COLORREF System(int index)
{
    return win::GetSysColor(index);
}

} // namespace

void FillColor(win::HDC dc, const win::RECT& rect, win::ColorValue color)
{
    win::HBRUSH brush = win::CreateSolidBrush(win::ResolveColor(color));
    win::FillRect(dc, &rect, brush);
    win::DeleteObject(brush);
}

void FillSystem(win::HDC dc, const win::RECT& rect, int colorIndex)
{
    FillColor(dc, rect, win::SystemColorValue(colorIndex));
}

// For a rectangle 0,0,10,10 the left line covers y 9 to 1, the top x 0 to 9, the right y 1 to 9
// and the bottom x 1 to 8. Each corner is thus painted once: bottom-left and top-right take
// topLeft, bottom-right takes bottomRight.
void Frame3D(win::HDC dc, win::RECT& rect, win::COLORREF topLeft, win::COLORREF bottomRight, int width)
{
    for (int i = 0; i < width; ++i) {
        Line(dc, rect.left, rect.bottom - 1, rect.left, rect.top, topLeft);
        Line(dc, rect.left, rect.top, rect.right, rect.top, topLeft);
        Line(dc, rect.right - 1, rect.top + 1, rect.right - 1, rect.bottom, bottomRight);
        Line(dc, rect.left + 1, rect.bottom - 1, rect.right - 1, rect.bottom - 1, bottomRight);
        win::InflateRect(&rect, -1, -1);
    }
}

// Two one-pixel frames, the second drawn in the rectangle the first has inset, so the caller gets
// it back two pixels smaller on each side.
void DrawSunkenField(win::HDC dc, win::RECT& rect)
{
    Frame3D(dc, rect, System(win::COLOR_BTNSHADOW), System(win::COLOR_BTNHIGHLIGHT));
    Frame3D(dc, rect, System(win::COLOR_WINDOWFRAME), System(win::COLOR_BTNFACE));
}

void DrawRaisedFace(win::HDC dc, win::RECT face, bool pressed)
{
    FillSystem(dc, face, win::COLOR_BTNFACE);
    if (pressed) {
        // The lower and right lines take the face colour and vanish into the fill.
        Frame3D(dc, face, System(win::COLOR_BTNSHADOW), System(win::COLOR_BTNFACE));
        return;
    }
    Frame3D(dc, face, System(win::COLOR_BTNHIGHLIGHT), System(win::COLOR_BTNSHADOW));
    // Frame3D has inset the face by one, so these strips lie just inside its shadow lines: for a
    // face 0,0,20,20 the frame paints column 19 and this fills column 18.
    FillSystem(dc, {face.right - 1, face.top, face.right, face.bottom}, win::COLOR_BTNSHADOW);
    FillSystem(dc, {face.left, face.bottom - 1, face.right, face.bottom}, win::COLOR_BTNSHADOW);
}

void DrawButtonFace(win::HDC dc, const win::RECT& rect, bool pressed, bool isDefault)
{
    win::RECT face = rect;
    const win::COLORREF frame = System(win::COLOR_WINDOWFRAME);
    // The frame's corner pixels stay the parent's: the button looks rounded.
    Line(dc, face.left + 1, face.top, face.right - 1, face.top, frame);
    // The end pixel is left out here too: in a rectangle 10 wide this covers x 1 to 8 and spares
    // both corners.
    Line(dc, face.left + 1, face.bottom - 1, face.right - 1, face.bottom - 1, frame);
    Line(dc, face.left, face.top + 1, face.left, face.bottom - 1, frame);
    Line(dc, face.right - 1, face.top + 1, face.right - 1, face.bottom - 1, frame);
    win::InflateRect(&face, -1, -1);
    if (isDefault)
        Frame3D(dc, face, frame, frame);
    DrawRaisedFace(dc, face, pressed);
}

// Two frames of the same size, one pixel apart on both axes. They cross near the top-right and
// bottom-left corners, so the shadow goes on last to stay unbroken there.
void DrawEtchedFrame(win::HDC dc, const win::RECT& rect)
{
    win::RECT outer{rect.left, rect.top, rect.right - 1, rect.bottom - 1};
    win::RECT inner{rect.left + 1, rect.top + 1, rect.right, rect.bottom};
    win::HBRUSH shadow = win::CreateSolidBrush(System(win::COLOR_BTNSHADOW));
    win::HBRUSH highlight = win::CreateSolidBrush(System(win::COLOR_BTNHIGHLIGHT));
    win::FrameRect(dc, &inner, highlight);
    win::FrameRect(dc, &outer, shadow);
    win::DeleteObject(shadow);
    win::DeleteObject(highlight);
}

win::RECT DrawCaption(win::HDC dc, std::string_view text, win::RECT rect, win::UINT format, win::ColorValue color,
                      bool enabled)
{
    // Measuring changes the rectangle it is given, so it works on a copy; the text is still drawn
    // and aligned in the full one.
    win::RECT measured = rect;
    win::DrawText(dc, text, &measured, format | win::DT_CALCRECT);
    int previousMode = win::SetBkMode(dc, win::TRANSPARENT);
    win::COLORREF previousColor;
    if (enabled) {
        previousColor = win::SetTextColor(dc, win::ResolveColor(color));
        win::DrawText(dc, text, &rect, format);
    } else {
        // The highlight copy goes down first, one pixel right and below, and the grey text covers
        // it. Only this first call's result is kept: the next SetTextColor returns the highlight,
        // not the caller's colour.
        previousColor = win::SetTextColor(dc, System(win::COLOR_BTNHIGHLIGHT));
        win::RECT shifted = rect;
        win::OffsetRect(&shifted, 1, 1);
        win::DrawText(dc, text, &shifted, format);
        win::SetTextColor(dc, System(win::COLOR_GRAYTEXT));
        win::DrawText(dc, text, &rect, format);
    }
    win::SetTextColor(dc, previousColor);
    win::SetBkMode(dc, previousMode);
    return measured;
}

win::SIZE CaptionExtent(win::HDC dc, std::string_view text)
{
    // DT_CALCRECT draws nothing and grows this empty rectangle to the text; DT_SINGLELINE keeps
    // line breaks from adding height.
    win::RECT rect{0, 0, 0, 0};
    win::DrawText(dc, text, &rect, win::DT_CALCRECT | win::DT_SINGLELINE);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace velmora
