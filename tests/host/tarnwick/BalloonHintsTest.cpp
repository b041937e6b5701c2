// The dialog's tool-tips as a script sees them: with the page's hints switched on, the
// pointer resting over three controls with hints of different lengths shows a balloon
// window with each whole hint, sized to the text and opening above and to the right of
// the pointer, drawn in pale yellow with its dithered shadow; with the hints off none
// shows.
#include "Maindlg/Form1Layout.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Png.h"
#include "toolkit/core/Layout.h"

#include "tests/host/tarnwick/VelmoraRun.h"
#include "tests/platform/gdi/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <variant>

namespace velmora {
namespace {

using testing::Json;
using testing::RectOf;

constexpr const char* HintsBox = "click 469 390\n";
// Three controls of the page "Windows" with hints of 39, 90 and 150 characters.
constexpr std::array<const char*, 3> Hinted{"Edit2", "MenuDrop", "Edit3"};
// On a 640 x 480 screen the balloon's text is laid out in 160 - 43 pixels.
constexpr int TextWidth = 117;
constexpr int ShadowDepth = 8;

const ComponentLayout* FindLayout(const ComponentLayout& layout, std::string_view name)
{
    for (const ComponentLayout& child : layout.children) {
        if (child.name == name)
            return &child;
        if (const ComponentLayout* found = FindLayout(child, name))
            return found;
    }
    return nullptr;
}

std::string HintOf(std::string_view name)
{
    const ComponentLayout* control = FindLayout(Form1Layout(), name);
    if (control != nullptr)
        for (const LayoutProperty& each : control->properties)
            if (each.name == "Hint")
                return std::string(std::get<std::string_view>(each.value));
    return {};
}

// The text's extent as the balloon measures it: word-wrapped in MS Sans Serif 8 pt.
win::RECT MeasuredText(const std::string& text)
{
    const test::TextCanvas canvas(1, 1, test::MakeFont("MS Sans Serif", -11));
    win::RECT bounds{0, 0, TextWidth, 0};
    win::DrawText(canvas.Dc(), text, &bounds, win::DT_CALCRECT | win::DT_WORDBREAK | win::DT_NOPREFIX);
    return bounds;
}

// The visible balloon windows of a dump.
std::vector<const Json*> Balloons(const Json& tree)
{
    std::vector<const Json*> balloons;
    for (const Json& window : tree)
        if (window["class"] == "TBalloonHintWindow" && window["visible"] == true)
            balloons.push_back(&window);
    return balloons;
}

class BalloonHints : public testing::VelmoraRun {
protected:
    // Where the pointer rests over each control: the middle of its window.
    std::array<win::POINT, 3> RestingPoints()
    {
        Run("DUMP\n");
        const Json tree = Dumped(0);
        std::array<win::POINT, 3> points;
        for (std::size_t i = 0; i < Hinted.size(); ++i) {
            std::array<int, 4> rect = RectOf(Named(tree, Hinted[i]));
            points[i] = {(rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2};
        }
        return points;
    }

    // Rests the pointer over each control in turn, a dump (and a screenshot) while it
    // rests, and two small moves inside the control to close the balloon before the next.
    void RestOverEach(const std::array<win::POINT, 3>& points, const std::string& before, bool screenshots)
    {
        std::string script = before;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::string x = std::to_string(points[i].x);
            const std::string y = std::to_string(points[i].y);
            script += "move " + x + " " + y + "\nwait 1000\nDUMP\n";
            if (screenshots)
                script += "screenshot " + Shot(i).string() + "\n";
            script += "move " + std::to_string(points[i].x + 1) + " " + y + "\n";
            script += "move " + std::to_string(points[i].x + 2) + " " + y + "\nwait 50\n";
        }
        Run(script);
    }

    std::filesystem::path Shot(std::size_t i) const
    {
        return std::filesystem::path(VELMORA_BINARY_DIR) / "test-output" /
               ("velmora-balloon-" + std::string(Hinted[i]) + ".png");
    }

    void SetUp() override
    {
        VelmoraRun::SetUp();
        std::filesystem::create_directories(std::filesystem::path(VELMORA_BINARY_DIR) / "test-output");
    }
};

TEST_F(BalloonHints, RestingOverAControlShowsItsWholeHintInABalloonAboveAndRightOfThePointer)
{
    const std::array<win::POINT, 3> points = RestingPoints();
    RestOverEach(points, HintsBox, true);
    std::vector<int> heights;
    for (std::size_t i = 0; i < Hinted.size(); ++i) {
        SCOPED_TRACE(Hinted[i]);
        const Json tree = Dumped(static_cast<int>(i) + 1);
        const std::vector<const Json*> balloons = Balloons(tree);
        ASSERT_EQ(balloons.size(), 1u);
        const Json& balloon = *balloons[0];
        const std::string hint = HintOf(Hinted[i]);
        ASSERT_FALSE(hint.empty());
        EXPECT_EQ(balloon["text"], hint);

        const win::RECT text = MeasuredText(hint);
        const int width = std::max(61, static_cast<int>(text.right) + ShadowDepth + 35);
        const int height = text.bottom + ShadowDepth + 40;
        const std::array<int, 4> rect = RectOf(balloon);
        EXPECT_EQ(rect, (std::array<int, 4>{points[i].x, points[i].y - height, points[i].x + width, points[i].y}));
        heights.push_back(height);

        // The body's inside, left of the text, is the hint colour; in the shadow band to
        // the right of the body every pixel whose window x + y is even is black.
        const Bitmap screen = ReadPng(Shot(i));
        EXPECT_EQ(ColorFromPixel(screen.At(rect[0] + 18, rect[1] + 12)), win::RGB(255, 255, 128));
        const int x = width - 4;
        const int y = 20 + ((x + 20) % 2);
        EXPECT_EQ(ColorFromPixel(screen.At(rect[0] + x, rect[1] + y)), win::RGB(0, 0, 0));
    }
    // The longer the hint, the more lines.
    EXPECT_LT(heights[0], heights[1]);
    EXPECT_LT(heights[1], heights[2]);
}

TEST_F(BalloonHints, WithThePagesHintsOffNoBalloonShows)
{
    RestOverEach(RestingPoints(), "", false);
    for (int dump = 1; dump <= 3; ++dump) {
        const Json tree = Dumped(dump);
        EXPECT_TRUE(Balloons(tree).empty()) << "dump " << dump;
    }
}

} // namespace
} // namespace velmora
