// Sixty controls on four notebook pages, generated from a table of control kinds.
#include "bench/toolkit/SixtyControlForm.h"

#include "toolkit/core/Control.h"

#include <array>

namespace velmora::bench {
namespace {

using std::string_view_literals::operator""sv;
using Props = std::vector<LayoutProperty>;

struct ControlKind {
    std::string_view className;
    int width;
    int height;
    Props values;
};

// One row of a page after another takes the kinds in turn; the edit is second so that
// FirstEdit names one.
const std::array<ControlKind, 6>& Kinds()
{
    static const std::array<ControlKind, 6> kinds{{
        {"TLabel", 120, 16, {{"Caption", "&Label text"sv}}},
        {"TEdit", 150, 24, {{"Text", "Edit text"sv}}},
        {"TCheckBox", 150, 17, {{"Caption", "Check box"sv}, {"Checked", true}}},
        {"TRadioButton", 150, 17, {{"Caption", "Radio button"sv}}},
        {"TSpinEdit", 70, 24, {{"MinValue", 0}, {"MaxValue", 99}, {"Value", 12}}},
        {"TButton", 90, 25, {{"Caption", "Button"sv}}},
    }};
    return kinds;
}

constexpr int Columns = 3;
constexpr int ColumnWidth = 180;
constexpr int RowHeight = 40;

} // namespace

SixtyControlForm::SixtyControlForm()
{
    layout_ = {"TForm",
               "SixtyControls",
               {{"Caption", "Sixty Controls"sv},
                {"ClientWidth", 560},
                {"ClientHeight", 300},
                {"Font.Name", "Arial"sv},
                {"Font.Height", -13},
                {"TextHeight", 16}},
               {}};
    Props notebook{{"Align", alClient}, {"TabsPerRow", Pages}, {"TabOrder", 0}};
    ComponentLayout book{"TTabbedNotebook", "Book", notebook, {}};
    for (int page = 0; page < Pages; ++page)
        book.children.push_back(Page(page));
    layout_.children.push_back(std::move(book));
}

ComponentLayout SixtyControlForm::Page(int page)
{
    ComponentLayout layout{"TTabPage", "", {{"Caption", Keep("Page " + std::to_string(page + 1))}}, {}};
    for (int index = 0; index < ControlsPerPage; ++index)
        layout.children.push_back(Control(page, index));
    return layout;
}

ComponentLayout SixtyControlForm::Control(int page, int index)
{
    const ControlKind& kind = Kinds()[static_cast<std::size_t>(index) % Kinds().size()];
    Props values{{"Left", 8 + index % Columns * ColumnWidth},
                 {"Top", 8 + index / Columns * RowHeight},
                 {"Width", kind.width},
                 {"Height", kind.height}};
    values.insert(values.end(), kind.values.begin(), kind.values.end());
    if (kind.className != "TLabel")
        values.push_back({"TabOrder", index});
    std::string name = "Page" + std::to_string(page + 1) + "Control" + std::to_string(index + 1);
    return {kind.className, Keep(std::move(name)), std::move(values), {}};
}

std::string_view SixtyControlForm::Keep(std::string text)
{
    return texts_.emplace_back(std::move(text));
}

} // namespace velmora::bench
