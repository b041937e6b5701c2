// The layout of a form as big as a dialog of this system gets: sixty controls of the
// usual kinds on the four pages of a notebook that fills the form, in the applet's font.
#pragma once

#include "toolkit/core/Layout.h"

#include <deque>
#include <string>

namespace velmora::bench {

class SixtyControlForm {
public:
    static constexpr int Pages = 4;
    static constexpr int ControlsPerPage = 15;

    SixtyControlForm();
    // The layout's views point into texts_.
    SixtyControlForm(const SixtyControlForm&) = delete;
    SixtyControlForm& operator=(const SixtyControlForm&) = delete;

    const ComponentLayout& Layout() const { return layout_; }
    // The name of the first edit box of the first page, the one a bench types into.
    static constexpr std::string_view FirstEdit = "Page1Control2";

private:
    ComponentLayout Page(int page);
    ComponentLayout Control(int page, int index);
    std::string_view Keep(std::string text);

    // The layout refers to its names and captions; a deque keeps them in place.
    std::deque<std::string> texts_;
    ComponentLayout layout_;
};

} // namespace velmora::bench
