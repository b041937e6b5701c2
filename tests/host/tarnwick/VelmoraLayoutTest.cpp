// The Velmora dialog as the session shows it: every control of the layout at its designed
// place and size times the form's scale, to the pixel, and a screenshot of each page in
// the build's test-output folder for a person to look at.
#include "Maindlg/Form1Layout.h"
#include "toolkit/controls/CheckBox.h"
#include "toolkit/controls/RadioMark.h"
#include "toolkit/core/Layout.h"

#include "tests/host/tarnwick/VelmoraRun.h"
#include "tests/platform/gdi/Canvas.h"

#include <gtest/gtest.h>

#include <array>
#include <variant>

namespace velmora {
namespace {

using testing::Json;
using testing::RectOf;

constexpr int DesignedTextHeight = 16;

int MulDiv(int value, int multiplier, int divisor)
{
    long long product = static_cast<long long>(value) * multiplier;
    long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

std::optional<int> Number(const ComponentLayout& layout, std::string_view property)
{
    for (const LayoutProperty& each : layout.properties)
        if (each.name == property)
            if (const int* value = std::get_if<int>(&each.value))
                return *value;
    return std::nullopt;
}

class VelmoraLayout : public testing::VelmoraRun {
protected:
    // The actual text height that made the form's client as wide as the notebook that
    // fills it.
    static int ActualTextHeight(const Json& tree)
    {
        std::array<int, 4> notebook = RectOf(Named(tree, "TabbedNotebook1"));
        for (int actual = 1; actual < 64; ++actual)
            if (MulDiv(420, actual, DesignedTextHeight) == notebook[2] - notebook[0] &&
                MulDiv(315, actual, DesignedTextHeight) == notebook[3] - notebook[1])
                return actual;
        return 0;
    }

    // Checks each windowed control of the layout below `parent` against its place in the
    // parent (a page or group box: its window's corner; the form: the notebook's corner).
    void ExpectPlaced(const Json& tree, const ComponentLayout& layout, std::array<int, 4> origin, int actual,
                      int& checked) const
    {
        for (const ComponentLayout& child : layout.children) {
            const Json* window = testing::FindNamed(tree, std::string(child.name));
            std::array<int, 4> childOrigin = origin;
            if (window != nullptr && Number(child, "Left")) {
                std::array<int, 4> rect = RectOf(*window);
                int left = MulDiv(*Number(child, "Left"), actual, DesignedTextHeight);
                int top = MulDiv(*Number(child, "Top"), actual, DesignedTextHeight);
                int width = MulDiv(*Number(child, "Width"), actual, DesignedTextHeight);
                int height = MulDiv(*Number(child, "Height"), actual, DesignedTextHeight);
                EXPECT_EQ(rect, (std::array<int, 4>{origin[0] + left, origin[1] + top, origin[0] + left + width,
                                                    origin[1] + top + height}))
                    << child.name;
                childOrigin = rect;
                ++checked;
            }
            if (child.className == "TTabPage") {
                const Json* page = PageCaptioned(tree, child);
                ASSERT_NE(page, nullptr);
                childOrigin = RectOf(*page);
            }
            ExpectPlaced(tree, child, childOrigin, actual, checked);
        }
    }

    static const Json* PageCaptioned(const Json& tree, const ComponentLayout& page)
    {
        for (const LayoutProperty& each : page.properties)
            if (each.name == "Caption")
                for (const Json& window : Named(tree, "TabbedNotebook1")["children"])
                    if (window["text"] == std::get<std::string_view>(each.value))
                        return &window;
        return nullptr;
    }
};

TEST_F(VelmoraLayout, EveryControlSitsAtItsDesignedPlaceTimesTheScale)
{
    Run("DUMP\n");
    Json tree = Dumped(0);
    int actual = ActualTextHeight(tree);
    ASSERT_GT(actual, 0);
    std::array<int, 4> notebook = RectOf(Named(tree, "TabbedNotebook1"));
    int checked = 0;
    ExpectPlaced(tree, Form1Layout(), notebook, actual, checked);
    EXPECT_EQ(checked, 38); // every windowed control: the labels are drawn by their pages
}

// The caption's width in the dialog's font as drawn: "&" marks the next letter, and
// trailing blanks show nothing.
int DrawnWidth(const test::TextCanvas& canvas, std::string caption)
{
    if (std::size_t at = caption.find('&'); at != std::string::npos)
        caption.erase(at, 1);
    caption.erase(caption.find_last_not_of(' ') + 1);
    return canvas.Extent(caption);
}

void ExpectCaptionsFit(const test::TextCanvas& canvas, const Json& window)
{
    const std::string kind = window["class"];
    int mark = kind == "TCheckBox" ? TCheckBox::BoxSize : kind == "TRadioButton" ? RadioMarkSize : -1;
    if (mark >= 0) {
        std::array<int, 4> rect = RectOf(window);
        EXPECT_LE(mark + TButtonControl::CaptionGap + DrawnWidth(canvas, window["text"]), rect[2] - rect[0])
            << window["name"] << ": \"" << window["text"].get<std::string>() << "\"";
    }
    if (window.contains("children"))
        for (const Json& child : window["children"])
            ExpectCaptionsFit(canvas, child);
}

TEST_F(VelmoraLayout, EveryCheckBoxAndRadioButtonCaptionFitsBesideItsMark)
{
    Run("DUMP\n");
    const test::TextCanvas canvas(1, 1, test::MakeFont("Arial", -13));
    ExpectCaptionsFit(canvas, Named(Dumped(0), "Form1"));
}

// Each page once, for a person to compare with the dialog described; the test checks that
// the page shown is the one asked for.
struct PageShot {
    const char* caption;
    const char* clicks;
    const char* file;
};

void PrintTo(const PageShot& value, std::ostream* out)
{
    *out << value.caption;
}

class PageScreenshot : public VelmoraLayout, public ::testing::WithParamInterface<PageShot> {};

TEST_P(PageScreenshot, ShowsThePageInFront)
{
    std::filesystem::path output = std::filesystem::path(VELMORA_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(output);
    Run(std::string(GetParam().clicks) + "DUMP\nscreenshot " + (output / GetParam().file).string() + "\n");
    const Json dump = Dumped(0);
    for (const Json& page : Named(dump, "TabbedNotebook1")["children"])
        EXPECT_EQ(page["visible"], page["text"] == GetParam().caption) << page["text"];
    EXPECT_TRUE(std::filesystem::exists(output / GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageScreenshot,
    ::testing::Values(PageShot{"Windows", "", "velmora-windows.png"},
                      PageShot{"System", "click 336 122\n", "velmora-system.png"},
                      PageShot{"Program Manager", "click 458 122\n", "velmora-program-manager.png"},
                      PageShot{"Help Text Settings", "click 181 103\n", "velmora-help-text-settings.png"}));

} // namespace
} // namespace velmora
