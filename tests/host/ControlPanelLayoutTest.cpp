// The Control Panel's grid: sizes, where each applet sits, what a click hits, and where
// the arrow keys take the selection.
#include "host/ControlPanelLayout.h"

#include "platform/user/VirtualKeys.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

constexpr std::size_t Nothing = 999;

TEST(ControlPanelLayout, SizesTheClientToItsApplets)
{
    // Never narrower than four cells; at most five across; rows as needed.
    EXPECT_EQ(ControlPanelLayout::ClientSizeFor(0), (win::SIZE{320, 104}));
    EXPECT_EQ(ControlPanelLayout::ClientSizeFor(1), (win::SIZE{320, 104}));
    EXPECT_EQ(ControlPanelLayout::ClientSizeFor(5), (win::SIZE{396, 104}));
    EXPECT_EQ(ControlPanelLayout::ClientSizeFor(6), (win::SIZE{396, 172}));
    EXPECT_EQ(ControlPanelLayout::ClientSizeFor(11), (win::SIZE{396, 240}));
}

TEST(ControlPanelLayout, FillsTheGridRowByRow)
{
    ControlPanelLayout layout(396, 172);
    ASSERT_EQ(layout.Columns(), 5);
    EXPECT_EQ(layout.Cell(0), (win::RECT{8, 8, 84, 76}));
    EXPECT_EQ(layout.Icon(0), (win::RECT{30, 12, 62, 44}));
    EXPECT_EQ(layout.LabelArea(0), (win::RECT{10, 48, 82, 76}));
    EXPECT_EQ(layout.Cell(6), (win::RECT{84, 76, 160, 144}));
    EXPECT_EQ(layout.Icon(6), (win::RECT{106, 80, 138, 112}));
    EXPECT_EQ(layout.Status(), (win::RECT{0, 152, 396, 172}));
}

TEST(ControlPanelLayout, KeepsOneColumnInAWindowTooNarrowForAny)
{
    ControlPanelLayout layout(40, 100);
    EXPECT_EQ(layout.Columns(), 1);
    EXPECT_EQ(layout.Cell(1).top, 8 + 68);
}

struct Hit {
    win::POINT point;
    std::size_t expected; // Nothing: no applet
};

void PrintTo(const Hit& hit, std::ostream* out)
{
    *out << hit.point.x << ',' << hit.point.y;
}

class ControlPanelHitTest : public testing::TestWithParam<Hit> {};

TEST_P(ControlPanelHitTest, FindsTheAppletUnderThePoint)
{
    ControlPanelLayout layout(396, 172);
    std::optional<std::size_t> hit = layout.HitTest(GetParam().point, 7);
    EXPECT_EQ(hit.value_or(Nothing), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Points, ControlPanelHitTest,
                         testing::Values(Hit{{30, 12}, 0},       // the icon's top-left pixel
                                         Hit{{61, 43}, 0},       // its bottom-right pixel
                                         Hit{{62, 20}, Nothing}, // just right of the icon, above the name
                                         Hit{{12, 20}, Nothing}, // the cell's corner beside the icon
                                         Hit{{10, 48}, 0},       // the name's area
                                         Hit{{82, 60}, Nothing}, // the gap between two names
                                         Hit{{84, 60}, Nothing}, Hit{{86, 60}, 1}, Hit{{120, 100}, 6},
                                         Hit{{200, 100}, Nothing},   // where an eighth applet would be
                                         Hit{{4, 4}, Nothing},       // the margin
                                         Hit{{100, 160}, Nothing})); // the status line

struct Step {
    std::size_t from;
    win::UINT key;
    std::size_t expected;
};

void PrintTo(const Step& step, std::ostream* out)
{
    *out << step.from << " key " << step.key;
}

class ControlPanelKeys : public testing::TestWithParam<Step> {};

TEST_P(ControlPanelKeys, MoveTheSelectionWithinTheGrid)
{
    ControlPanelLayout layout(396, 172); // five across, seven applets: 0-4 and 5-6
    EXPECT_EQ(layout.Move(GetParam().from, GetParam().key, 7), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, ControlPanelKeys,
                         testing::Values(Step{0, win::VK_LEFT, 0}, Step{3, win::VK_LEFT, 2}, Step{5, win::VK_LEFT, 4},
                                         Step{4, win::VK_RIGHT, 5}, Step{6, win::VK_RIGHT, 6}, Step{1, win::VK_DOWN, 6},
                                         Step{3, win::VK_DOWN, 3}, Step{6, win::VK_DOWN, 6}, Step{6, win::VK_UP, 1},
                                         Step{2, win::VK_UP, 2}, Step{4, win::VK_HOME, 0}, Step{2, win::VK_END, 6},
                                         Step{3, win::VK_TAB, 3}, Step{3, 'A', 3}));

TEST(ControlPanelLayout, MovesNowhereWithoutApplets)
{
    EXPECT_EQ(ControlPanelLayout(396, 172).Move(0, win::VK_END, 0), 0u);
}

} // namespace
