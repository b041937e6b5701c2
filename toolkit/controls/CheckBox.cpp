// The check box's state and drawing.
#include "toolkit/controls/CheckBox.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"

#include <array>
#include <string_view>

namespace velmora {
namespace {

// The tick inside the square's 9 x 9 inside, one pixel from its edges.
// Pixel art drawn a row to a line; clang-format would pack the rows together.
// clang-format off
constexpr std::array<std::string_view, 7> TickRows{
    "......#",
    ".....##",
    "#...###",
    "##.###.",
    "#####..",
    ".###...",
    "..#....",
};
// clang-format on

void DrawTick(win::HDC dc, int x, int y, win::COLORREF color)
{
    // Just the '#' pixels are set, so the square's fill shows through the rest. It must therefore
    // be painted before the tick.
    for (std::size_t row = 0; row < TickRows.size(); ++row)
        for (std::size_t column = 0; column < TickRows[row].size(); ++column)
            if (TickRows[row][column] == '#')
                win::SetPixel(dc, x + static_cast<int>(column), y + static_cast<int>(row), color);
}

} // namespace

const ComponentClass& TCheckBox::StaticClass()
{
    // The class record is built on the first call and shared from then on. Its function lets a
    // check box be made from an owner alone.
    static const ComponentClass checkBoxClass{"TCheckBox", [](TComponent* owner) { return new TCheckBox(owner); }};
    return checkBoxClass;
}

const ComponentClass& TCheckBox::Class() const
{
    return StaticClass();
}

const PropertyList& TCheckBox::PublishedProperties() const
{
    static const PropertyList list = TButtonControl::PublishedProperties().With({
        Write<TCheckBox, bool>("Checked", &TCheckBox::SetChecked),
    });
    return list;
}

void TCheckBox::SetChecked(bool checked)
{
    if (checked_ == checked)
        return;
    // The new state is stored before the click event runs, so a handler reads the new value from
    // Checked(). A handler that sets this same value again returns at the test above instead of
    // recursing.
    checked_ = checked;
    Invalidate();
    Click();
}

void TCheckBox::Paint(TCanvas& canvas)
{
    win::HDC dc = canvas.Handle();
    // Centres the square in the height: at a height of 17, boxTop is (17 - 13) / 2 = 2 and the
    // square covers rows 2 to 14.
    int boxTop = (Height() - BoxSize) / 2;
    win::RECT box{0, boxTop, BoxSize, boxTop + BoxSize};
    DrawSunkenField(dc, box);
    bool enabled = Enabled();
    // The square takes the button face colour while held down, which is the feedback for a press,
    // and also while disabled.
    FillColor(dc, box, win::SystemColorValue(Pressed() || !enabled ? win::COLOR_BTNFACE : win::COLOR_WINDOW));
    if (checked_)
        DrawTick(dc, box.left + 1, box.top + 1,
                 win::GetSysColor(enabled ? win::COLOR_WINDOWTEXT : win::COLOR_BTNSHADOW));

    // The mark's width is the whole square, so the caption starts at 13 + 4 = 17 pixels from the
    // left.
    DrawSideCaption(dc, BoxSize);
}

void TCheckBox::Describe(WindowDetails& details)
{
    details.checked = checked_;
}

} // namespace velmora
