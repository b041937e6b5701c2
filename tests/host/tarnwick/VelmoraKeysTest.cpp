// The Velmora dialog's keys end to end, as a script types them: a plain letter answers
// the restart question and chooses the page's Hints box where no edit has the focus, and
// the page keys turn the notebook's pages, wrapping round.
#include "host/RestartScreen.h"

#include "tests/host/tarnwick/VelmoraRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::Json;

using testing::places::OkButton;

// The designer name of the window that has the focus in a dump; empty when none has.
std::string FocusedName(const Json& windows)
{
    for (const Json& window : windows) {
        if (window.value("focused", false))
            return window.value("name", "");
        if (window.contains("children"))
            if (std::string name = FocusedName(window["children"]); !name.empty())
                return name;
    }
    return {};
}

struct Answer {
    const char* key;
    std::vector<std::string> shownAfter;
};

void PrintTo(const Answer& value, std::ostream* out)
{
    *out << value.key;
}

class PlainLetterAtTheQuestion : public testing::VelmoraRun, public ::testing::WithParamInterface<Answer> {};

TEST_P(PlainLetterAtTheQuestion, AnswersIt)
{
    // The wait lets a restart's black screen pass before the second dump.
    Run(std::string(OkButton) + "DUMP\nkey " + GetParam().key + "\nwait " + std::to_string(RestartBlackout) +
        "\nDUMP\n");
    EXPECT_EQ(Shown(Dumped(0)).front(), "TMessageForm Confirm");
    EXPECT_EQ(Shown(Dumped(1)), GetParam().shownAfter);
}

// No closes the dialog and the session goes on; Yes restarts it, which opens the dialog
// again once the screen has been black for a moment.
INSTANTIATE_TEST_SUITE_P(NoAndYes, PlainLetterAtTheQuestion,
                         ::testing::Values(Answer{"n", {"VelmoraControlPanel Control Panel"}},
                                           Answer{"y", {"TForm1 Velmora", "VelmoraControlPanel Control Panel"}}));

class VelmoraKeys : public testing::VelmoraRun {};

TEST_F(VelmoraKeys, PageKeysTurnThePagesAndHChoosesTheHintsBoxUnlessAnEditTakesIt)
{
    struct Step {
        const char* keys;
        int page;
        const char* focused;
        bool windowsHints;
        bool helpHints;
    };
    // The dialog opens with the focus on the notebook's tabs, on the "Windows" page.
    const std::vector<Step> steps{
        {"key Ctrl+Tab\n", 1, "EDIT_SHELL", false, false},
        {"key Ctrl+PgDn\n", 2, "RG_FILEPRIV", false, false},
        {"key Ctrl+Shift+Tab\n", 1, "EDIT_SHELL", false, false},
        {"key Ctrl+PgUp\nkey Ctrl+PgUp\n", 3, "RB_jumpcolor", false, false},
        {"key h\n", 3, "Hints4", false, true},
        {"key Ctrl+Tab\n", 0, "Edit1", false, true},
        {"key End\nkey h\n", 0, "Edit1", false, true},
        {"key Alt+H\n", 0, "Hints1", true, true},
    };
    std::string script;
    for (const Step& step : steps)
        script += std::string(step.keys) + "DUMP\n";
    Run(script + "key Esc\n");
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const Step& step = steps[index];
        SCOPED_TRACE(std::to_string(index) + ": " + step.keys);
        Json tree = Dumped(static_cast<int>(index));
        EXPECT_EQ(Named(tree, "TabbedNotebook1")["itemIndex"], step.page);
        EXPECT_EQ(FocusedName(tree), step.focused);
        EXPECT_EQ(Named(tree, "Hints1")["checked"], step.windowsHints);
        EXPECT_EQ(Named(tree, "Hints4")["checked"], step.helpHints);
    }
    EXPECT_EQ(Named(Dumped(6), "Edit1")["text"], "nwpopup.exe clock.exeh");
    // The boxes wrote their switches at once; the Esc at the end wrote nothing else.
    EXPECT_EQ(Stored("tarnwick.ini"), "[Hints]\r\nHelp=1\r\nWindows=1\r\n");
    for (const char* file : {"WIN.INI", "SYSTEM.INI", "PROGMAN.INI"})
        EXPECT_EQ(Stored(file), Fixture(file)) << file;
}

} // namespace
} // namespace velmora
