// The icon "MAINICON" as the library registers it: one 32 x 32 picture in the 16 VGA
// colours, transparent where the picture has no pixel.
#include "tests/applet/DrawnIcon.h"
#include "tests/host/tarnwick/LoadedTarnwick.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora {
namespace {

using testing::DrawnIcon;

// The 16 colours of the VGA palette: the default palette without its four extra entries.
std::set<Pixel> VgaColours()
{
    std::set<Pixel> colours;
    const auto& palette = win::DefaultPalette();
    for (int entry = 0; entry < win::DefaultPaletteSize; ++entry)
        if (entry < 8 || entry >= 12)
            colours.insert(PixelFromColor(win::PaletteColor(palette[static_cast<std::size_t>(entry)])));
    return colours;
}

TEST(MainIcon, IsOne32By32PictureInTheSixteenVgaColours)
{
    testing::LoadedTarnwick tarnwick;
    win::HICON icon = win::LoadIcon(tarnwick.Instance(), "MAINICON");
    ASSERT_NE(icon, win::HICON{});
    DrawnIcon drawn(icon);
    const std::set<Pixel> vga = VgaColours();
    ASSERT_EQ(vga.size(), 16u);

    int opaque = 0;
    int left = DrawnIcon::Canvas, top = DrawnIcon::Canvas, right = 0, bottom = 0;
    std::set<Pixel> used;
    for (int y = 0; y < DrawnIcon::Canvas; ++y)
        for (int x = 0; x < DrawnIcon::Canvas; ++x) {
            if (!drawn.Opaque(x, y))
                continue;
            ++opaque;
            used.insert(drawn.At(x, y));
            EXPECT_TRUE(vga.contains(drawn.At(x, y))) << "pixel " << x << "," << y;
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1),
            bottom = std::max(bottom, y + 1);
        }
    // The picture fills its square to each edge and no further; part of it lets the
    // Control Panel's window show through.
    EXPECT_EQ((std::array{left, top, right, bottom}),
              (std::array{DrawnIcon::Margin, DrawnIcon::Margin, DrawnIcon::Margin + DrawnIcon::Side,
                          DrawnIcon::Margin + DrawnIcon::Side}));
    EXPECT_GT(opaque, DrawnIcon::Side * DrawnIcon::Side / 2);
    EXPECT_LT(opaque, DrawnIcon::Side * DrawnIcon::Side);
    EXPECT_GE(used.size(), 4u);
}

} // namespace
} // namespace velmora
