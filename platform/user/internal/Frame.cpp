// Metrics follow Windows 3.1 on a VGA screen: a 1-pixel thin border, a 4-pixel dialog
// or sizing frame, and a caption of SM_CYCAPTION (20) counting its two lines. The
// dialog frame is drawn in the three-dimensional style of the 3.1 dialogs: a black
// outline and a raised grey band.
#include "platform/user/internal/Frame.h"

#include "platform/gdi/Gdi.h"

namespace velmora {
namespace {

// Works out a window's frame from its style bits and uses that layout to place the client area, to
// hit-test and to paint, so that the three agree. LayoutOf turns the styles into a border kind, an
// edge width and the caption parts. CaptionBar and the box methods turn these into rectangles
// measured from the window's top left corner, as are the points for HitTest and the drawing of
// Paint, whose DC must have its origin there. ClientRect instead stays in the coordinates of the
// window rectangle it is given.
constexpr int SizeBox = 18; // SM_CXSIZE: system-menu, minimise and maximise boxes

void Fill(win::HDC dc, const win::RECT& rect, win::COLORREF color)
{
    win::HBRUSH brush = win::CreateSolidBrush(color);
    win::FillRect(dc, &rect, brush);
    win::DeleteObject(brush);
}

void FillSystem(win::HDC dc, const win::RECT& rect, int colorIndex)
{
    Fill(dc, rect, win::GetSysColor(colorIndex));
}

void Outline(win::HDC dc, const win::RECT& rect, int colorIndex)
{
    win::HBRUSH brush = win::CreateSolidBrush(win::GetSysColor(colorIndex));
    win::FrameRect(dc, &rect, brush);
    win::DeleteObject(brush);
}

void HorizontalLine(win::HDC dc, int left, int right, int y, int colorIndex)
{
    // The right end is left out, as FillRect does: from 2 to 5 covers pixels 2, 3 and 4.
    FillSystem(dc, {left, y, right, y + 1}, colorIndex);
}

void VerticalLine(win::HDC dc, int x, int top, int bottom, int colorIndex)
{
    FillSystem(dc, {x, top, x + 1, bottom}, colorIndex);
}

// A raised edge one pixel wide: light along the top and left, dark along the bottom and right.
void RaisedEdge(win::HDC dc, const win::RECT& rect, int lightIndex, int darkIndex)
{
    // The light lines stop one pixel short, which leaves the top right and bottom left corners to
    // the dark lines.
    HorizontalLine(dc, rect.left, rect.right - 1, rect.top, lightIndex);
    VerticalLine(dc, rect.left, rect.top, rect.bottom - 1, lightIndex);
    HorizontalLine(dc, rect.left, rect.right, rect.bottom - 1, darkIndex);
    VerticalLine(dc, rect.right - 1, rect.top, rect.bottom, darkIndex);
}

win::RECT Inset(win::RECT rect, int amount)
{
    win::InflateRect(&rect, -amount, -amount);
    return rect;
}

} // namespace

FrameLayout Frame::LayoutOf(win::DWORD style, win::DWORD exStyle, bool topLevel)
{
    FrameLayout layout;
    // The first match wins. WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so WS_DLGFRAME alone
    // gives a dialog frame, while a full caption without the sizing or modal style goes on to the
    // WS_BORDER test and gets a thin border.
    if (style & win::WS_THICKFRAME)
        layout.border = Border::Sizing;
    else if ((exStyle & win::WS_EX_DLGMODALFRAME) || (style & win::WS_CAPTION) == win::WS_DLGFRAME)
        layout.border = Border::Dialog;
    else if (style & win::WS_BORDER)
        layout.border = Border::Thin;
    switch (layout.border) {
    case Border::Thin:
        layout.edge = win::GetSystemMetrics(win::SM_CXBORDER);
        break;
    case Border::Dialog:
        layout.edge = win::GetSystemMetrics(win::SM_CXDLGFRAME);
        break;
    case Border::Sizing:
        layout.edge = win::GetSystemMetrics(win::SM_CXFRAME);
        break;
    case Border::None:
        break;
    }
    // Both bits must be set; a test for either would take a window with WS_BORDER alone for one
    // with a caption.
    layout.caption = (style & win::WS_CAPTION) == win::WS_CAPTION;
    layout.systemMenu = layout.caption && (style & win::WS_SYSMENU);
    // For child windows these bits mean WS_GROUP and WS_TABSTOP.
    layout.minimizeBox = layout.caption && topLevel && (style & win::WS_MINIMIZEBOX);
    layout.maximizeBox = layout.caption && topLevel && (style & win::WS_MAXIMIZEBOX);
    return layout;
}

FrameLayout Frame::LayoutOf(const Window& window)
{
    return LayoutOf(window.style, window.exStyle, !window.IsChild());
}

// Takes the edge off all four sides, then the caption bar and the one-pixel line that Paint draws
// beneath it.
win::RECT Frame::ClientRect(const FrameLayout& layout, const win::RECT& windowRect)
{
    win::RECT client = Inset(windowRect, layout.edge);
    if (layout.caption)
        client.top += CaptionBarHeight + 1;
    // A window too small for its frame gets an empty client area, not an inverted one: 6 pixels
    // wide with an edge of 4 gives left 4 and right 2, which is raised to 4.
    client.right = std::max(client.left, client.right);
    client.bottom = std::max(client.top, client.bottom);
    return client;
}

win::RECT Frame::CaptionBar(const FrameLayout& layout, const win::RECT& windowRect)
{
    if (!layout.caption)
        return {};
    int width = windowRect.right - windowRect.left;
    return {layout.edge, layout.edge, width - layout.edge, layout.edge + CaptionBarHeight};
}

win::RECT Frame::SystemMenuBox(const FrameLayout& layout, const win::RECT& windowRect)
{
    // An empty rectangle contains no point, so HitTest can try each box without asking whether the
    // window has it.
    if (!layout.systemMenu)
        return {};
    win::RECT bar = CaptionBar(layout, windowRect);
    return {bar.left, bar.top, bar.left + SizeBox, bar.bottom};
}

win::RECT Frame::MaximizeBox(const FrameLayout& layout, const win::RECT& windowRect)
{
    if (!layout.maximizeBox)
        return {};
    win::RECT bar = CaptionBar(layout, windowRect);
    return {bar.right - SizeBox, bar.top, bar.right, bar.bottom};
}

win::RECT Frame::MinimizeBox(const FrameLayout& layout, const win::RECT& windowRect)
{
    if (!layout.minimizeBox)
        return {};
    win::RECT bar = CaptionBar(layout, windowRect);
    // One pixel is kept for the dividing line beside the maximise box: with bar.right at 196 that
    // box spans 178 to 196, the line is at 177 and this box spans 159 to 177.
    int right = layout.maximizeBox ? bar.right - SizeBox - 1 : bar.right;
    return {right - SizeBox, bar.top, right, bar.bottom};
}

// The point is measured from the window's top left corner. The client area and the caption are
// tried before the border, whose tests see only what is left over.
win::LRESULT Frame::HitTest(const Window& window, win::POINT point)
{
    int width = window.rect.right - window.rect.left;
    int height = window.rect.bottom - window.rect.top;
    win::RECT bounds{0, 0, width, height};
    if (!win::PtInRect(&bounds, point))
        return win::HTNOWHERE;
    win::RECT client = window.clientRect;
    win::OffsetRect(&client, -window.rect.left, -window.rect.top);
    if (win::PtInRect(&client, point))
        return win::HTCLIENT;
    FrameLayout layout = LayoutOf(window);
    win::RECT caption = CaptionBar(layout, window.rect);
    caption.bottom += 1; // the line beneath the bar belongs to the caption
    if (layout.caption && win::PtInRect(&caption, point)) {
        win::RECT box = SystemMenuBox(layout, window.rect);
        if (win::PtInRect(&box, point))
            return win::HTSYSMENU;
        box = MinimizeBox(layout, window.rect);
        if (win::PtInRect(&box, point))
            return win::HTMINBUTTON;
        box = MaximizeBox(layout, window.rect);
        if (win::PtInRect(&box, point))
            return win::HTMAXBUTTON;
        return win::HTCAPTION;
    }
    if (layout.border == Border::Sizing) {
        // A corner reaches this far along both of its edges. With 20 and an edge of 4, (15, 2) and
        // (2, 15) both hit the top left corner, while (30, 2) hits the top.
        int corner = win::GetSystemMetrics(win::SM_CYCAPTION);
        bool left = point.x < layout.edge, right = point.x >= width - layout.edge;
        bool top = point.y < layout.edge, bottom = point.y >= height - layout.edge;
        bool nearLeft = point.x < corner, nearRight = point.x >= width - corner;
        bool nearTop = point.y < corner, nearBottom = point.y >= height - corner;
        if ((top && nearLeft) || (left && nearTop))
            return win::HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop))
            return win::HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom))
            return win::HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom))
            return win::HTBOTTOMRIGHT;
        if (top)
            return win::HTTOP;
        if (bottom)
            return win::HTBOTTOM;
        return left ? win::HTLEFT : win::HTRIGHT;
    }
    return layout.border == Border::None ? win::HTNOWHERE : win::HTBORDER;
}

void Frame::Paint(const Window& window, win::HDC dc, win::HFONT captionFont)
{
    FrameLayout layout = LayoutOf(window);
    win::RECT bounds{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
    PaintBorder(layout, bounds, window.activeFrame, dc);
    if (layout.caption) {
        win::RECT bar = CaptionBar(layout, window.rect);
        HorizontalLine(dc, bar.left, bar.right, bar.bottom, win::COLOR_WINDOWFRAME);
        PaintCaption(window, dc, captionFont);
    }
}

// The bounds must start at (0, 0), as the notches of the sizing border take their right and bottom
// for width and height.
void Frame::PaintBorder(const FrameLayout& layout, const win::RECT& bounds, bool active, win::HDC dc)
{
    switch (layout.border) {
    case Border::None:
        return;
    case Border::Thin:
        Outline(dc, bounds, win::COLOR_WINDOWFRAME);
        return;
    case Border::Dialog: {
        Outline(dc, bounds, win::COLOR_WINDOWFRAME);
        win::RECT band = Inset(bounds, 1);
        // With an edge of 4 the outer line is ring 0 and these steps fill rings 1 to 3; the raised
        // edge then goes over ring 1.
        for (int step = 0; step < layout.edge - 1; ++step)
            Outline(dc, Inset(band, step), win::COLOR_BTNFACE);
        RaisedEdge(dc, band, win::COLOR_BTNHIGHLIGHT, win::COLOR_BTNSHADOW);
        return;
    }
    case Border::Sizing: {
        Outline(dc, bounds, win::COLOR_WINDOWFRAME);
        int colorIndex = active ? win::COLOR_ACTIVEBORDER : win::COLOR_INACTIVEBORDER;
        // With an edge of 4 the coloured rings are 1 and 2, between the outer line at ring 0 and
        // the inner one at ring 3.
        for (int step = 1; step < layout.edge - 1; ++step)
            Outline(dc, Inset(bounds, step), colorIndex);
        Outline(dc, Inset(bounds, layout.edge - 1), win::COLOR_WINDOWFRAME);
        // The notches that mark where the corners for sizing in two directions end.
        int corner = win::GetSystemMetrics(win::SM_CYCAPTION);
        int width = bounds.right, height = bounds.bottom, edge = layout.edge;
        // Each notch sits on the first pixel past the corner that HitTest uses: at a width of 200
        // and a corner of 20, the corners cover 0 to 19 and 180 to 199, and the notches are at 20
        // and 179.
        for (int x : {corner, width - corner - 1}) {
            VerticalLine(dc, x, 0, edge, win::COLOR_WINDOWFRAME);
            VerticalLine(dc, x, height - edge, height, win::COLOR_WINDOWFRAME);
        }
        for (int y : {corner, height - corner - 1}) {
            HorizontalLine(dc, 0, edge, y, win::COLOR_WINDOWFRAME);
            HorizontalLine(dc, width - edge, width, y, win::COLOR_WINDOWFRAME);
        }
        return;
    }
    }
}

// Works out the layout and tests for a caption itself, so it does not depend on Paint having run.
// The fill goes first because the boxes and lines are drawn over it.
void Frame::PaintCaption(const Window& window, win::HDC dc, win::HFONT captionFont)
{
    FrameLayout layout = LayoutOf(window);
    if (!layout.caption)
        return;
    win::RECT bar = CaptionBar(layout, window.rect);
    bool active = window.activeFrame;
    FillSystem(dc, bar, active ? win::COLOR_ACTIVECAPTION : win::COLOR_INACTIVECAPTION);
    win::RECT text = bar;
    if (layout.systemMenu) {
        win::RECT box = SystemMenuBox(layout, window.rect);
        PaintSystemMenuBox(box, dc);
        VerticalLine(dc, box.right, bar.top, bar.bottom, win::COLOR_WINDOWFRAME);
        text.left = box.right + 1;
    }
    if (layout.maximizeBox) {
        win::RECT box = MaximizeBox(layout, window.rect);
        PaintSizeBox(box, false, dc);
        VerticalLine(dc, box.left - 1, bar.top, bar.bottom, win::COLOR_WINDOWFRAME);
        text.right = box.left - 1;
    }
    // Handled after the maximise box because it lies to its left, so its dividing line is the one
    // that finally bounds the text.
    if (layout.minimizeBox) {
        win::RECT box = MinimizeBox(layout, window.rect);
        PaintSizeBox(box, true, dc);
        VerticalLine(dc, box.left - 1, bar.top, bar.bottom, win::COLOR_WINDOWFRAME);
        text.right = box.left - 1;
    }
    win::HFONT previousFont = win::SelectObject(dc, captionFont);
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, win::GetSysColor(active ? win::COLOR_CAPTIONTEXT : win::COLOR_INACTIVECAPTIONTEXT));
    win::DrawText(dc, window.text, &text, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOPREFIX);
    if (previousFont != win::HFONT{})
        win::SelectObject(dc, previousFont);
}

void Frame::PaintSystemMenuBox(const win::RECT& box, win::HDC dc)
{
    FillSystem(dc, box, win::COLOR_BTNFACE);
    // The bar that stands for the space bar (Alt+Space opens the menu), with its shadow.
    int left = box.left + 3;
    // A box 18 pixels wide leaves a bar 12 wide and 4 high; the shadow follows its bottom and
    // right sides, shifted one pixel down and right.
    int right = box.right - 3;
    int top = box.top + (box.bottom - box.top) / 2 - 2;
    Outline(dc, {left, top, right, top + 4}, win::COLOR_WINDOWFRAME);
    FillSystem(dc, {left + 1, top + 1, right - 1, top + 3}, win::COLOR_BTNHIGHLIGHT);
    HorizontalLine(dc, left + 1, right + 1, top + 4, win::COLOR_BTNSHADOW);
    VerticalLine(dc, right, top + 1, top + 5, win::COLOR_BTNSHADOW);
}

void Frame::PaintSizeBox(const win::RECT& box, bool minimize, win::HDC dc)
{
    FillSystem(dc, box, win::COLOR_BTNFACE);
    RaisedEdge(dc, box, win::COLOR_BTNHIGHLIGHT, win::COLOR_BTNSHADOW);
    // With the face colour as its light side, this second edge only thickens the shadow to two
    // pixels and leaves the highlight at one.
    RaisedEdge(dc, Inset(box, 1), win::COLOR_BTNFACE, win::COLOR_BTNSHADOW);
    // A triangle pointing down (minimise) or up (maximise), seven pixels across.
    int centerX = (box.left + box.right) / 2;
    int centerY = (box.top + box.bottom) / 2;
    for (int row = 0; row < 4; ++row) {
        // The rows are 7, 5, 3 and 1 pixels wide for minimise and the reverse for maximise, on
        // lines centerY - 2 to centerY + 1.
        int half = minimize ? 3 - row : row;
        int y = centerY - 2 + row;
        HorizontalLine(dc, centerX - half, centerX + half + 1, y, win::COLOR_BTNTEXT);
    }
}

} // namespace velmora
