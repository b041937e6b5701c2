// Script lines to commands, and the messages bad lines stop a run with.
#include "platform/display/ScriptParser.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace velmora;

namespace {

ScriptCommand Mouse(ScriptVerb verb, int x, int y, MouseButton button = MouseButton::Left)
{
    ScriptCommand command;
    command.verb = verb;
    command.line = 1;
    command.x = x;
    command.y = y;
    command.button = button;
    return command;
}

ScriptCommand Key(win::UINT virtualKey, bool shift = false, bool control = false, bool alt = false)
{
    ScriptCommand command;
    command.verb = ScriptVerb::Key;
    command.line = 1;
    command.key = {virtualKey, shift, control, alt};
    return command;
}

ScriptCommand WithText(ScriptVerb verb, std::string text)
{
    ScriptCommand command;
    command.verb = verb;
    command.line = 1;
    command.text = std::move(text);
    return command;
}

ScriptCommand Wait(std::uint32_t milliseconds)
{
    ScriptCommand command;
    command.verb = ScriptVerb::Wait;
    command.line = 1;
    command.milliseconds = milliseconds;
    return command;
}

struct GoodLine {
    const char* line;
    ScriptCommand expected;
};

void PrintTo(const GoodLine& value, std::ostream* out)
{
    *out << '"' << value.line << '"';
}

class ScriptLineParses : public testing::TestWithParam<GoodLine> {};

TEST_P(ScriptLineParses, IntoItsCommand)
{
    std::optional<ScriptCommand> command = ParseScriptLine(GetParam().line, 1);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(*command, GetParam().expected);
}

ScriptCommand Quit()
{
    ScriptCommand command;
    command.line = 1;
    return command;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptLineParses,
    testing::Values(GoodLine{"move 10 20", Mouse(ScriptVerb::Move, 10, 20)},
                    GoodLine{"  move\t-5 32767  ", Mouse(ScriptVerb::Move, -5, 32767)},
                    GoodLine{"click 1 2", Mouse(ScriptVerb::Click, 1, 2)},
                    GoodLine{"click 1 2 right", Mouse(ScriptVerb::Click, 1, 2, MouseButton::Right)},
                    GoodLine{"CLICK 1 2 Middle", Mouse(ScriptVerb::Click, 1, 2, MouseButton::Middle)},
                    GoodLine{"dblclick 300 40", Mouse(ScriptVerb::DoubleClick, 300, 40)},
                    GoodLine{"down 7 8 right", Mouse(ScriptVerb::Down, 7, 8, MouseButton::Right)},
                    GoodLine{"up 7 8", Mouse(ScriptVerb::Up, 7, 8)}, GoodLine{"key Enter", Key(0x0D)},
                    GoodLine{"key esc", Key(0x1B)}, GoodLine{"key Shift+Tab", Key(0x09, true)},
                    GoodLine{"key Alt+H", Key('H', false, false, true)},
                    GoodLine{"key ctrl+shift+F12", Key(0x7B, true, true)}, GoodLine{"key a", Key('A')},
                    GoodLine{"key Left", Key(0x25)},
                    GoodLine{"type hello world", WithText(ScriptVerb::Type, "hello world")},
                    GoodLine{"type   spaced  out  \r", WithText(ScriptVerb::Type, "spaced  out")},
                    GoodLine{"type C#", WithText(ScriptVerb::Type, "C#")},
                    GoodLine{"type a #b", WithText(ScriptVerb::Type, "a #b")},
                    GoodLine{"type # all of it is the text", WithText(ScriptVerb::Type, "# all of it is the text")},
                    GoodLine{"type caf\xC3\xA9 \xE2\x82\xAC"
                             "5",
                             WithText(ScriptVerb::Type, "caf\xE9 \x80"
                                                        "5")},
                    GoodLine{"wait 0", Wait(0)}, GoodLine{"wait 1500", Wait(1500)},
                    GoodLine{"screenshot #1.png", WithText(ScriptVerb::Screenshot, "#1.png")},
                    GoodLine{"screenshot out/first shot.png", WithText(ScriptVerb::Screenshot, "out/first shot.png")},
                    GoodLine{"dump -", WithText(ScriptVerb::Dump, "-")},
                    GoodLine{"dump tree.json", WithText(ScriptVerb::Dump, "tree.json")}, GoodLine{"quit", Quit()}));

TEST(ScriptParser, SkipsBlankAndCommentLines)
{
    for (const char* line : {"", "   ", "\r", "# a comment", "   # indented comment", "\t#"})
        EXPECT_FALSE(ParseScriptLine(line, 4).has_value()) << '"' << line << '"';
}

struct BadLine {
    const char* line;
    const char* message;
};

void PrintTo(const BadLine& value, std::ostream* out)
{
    *out << '"' << value.line << '"';
}

class ScriptLineFails : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptLineFails, NamingTheLineAndTheFault)
{
    try {
        ParseScriptLine(GetParam().line, 12);
        FAIL() << "parsed: " << GetParam().line;
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.Line(), 12);
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ScriptLineFails,
    testing::Values(
        BadLine{"clack 1 2", "line 12: unknown command 'clack'"}, BadLine{"move 10", "line 12: move needs X Y"},
        BadLine{"move 10 20 30", "line 12: move takes X Y, not '10 20 30'"},
        BadLine{"click 1 2 left extra", "line 12: click takes X Y [left|right|middle], not '1 2 left extra'"},
        BadLine{"move ten 20", "line 12: 'ten' is not a screen coordinate"},
        BadLine{"move 10 20px", "line 12: '20px' is not a screen coordinate"},
        BadLine{"move 40000 0", "line 12: '40000' is not a screen coordinate"},
        BadLine{"click 1 2 thumb", "line 12: unknown button 'thumb' (left, right or middle)"},
        BadLine{"key", "line 12: key needs a key such as Enter, Alt+H or a"},
        BadLine{"key Entr", "line 12: unknown key 'Entr'"}, BadLine{"key Shift+", "line 12: unknown key 'Shift+'"},
        BadLine{"key Hyper+A", "line 12: unknown key 'Hyper+A'"}, BadLine{"type", "line 12: type needs a text to type"},
        BadLine{"wait 1500 # a comment after a command", "line 12: wait takes a time in milliseconds, not "
                                                         "'1500 # a comment after a command'"},
        BadLine{"type \xE2\x98\x83", "line 12: type: the text is not UTF-8 or holds a character Windows cannot type"},
        BadLine{"type caf\xE9", "line 12: type: the text is not UTF-8 or holds a character Windows cannot type"},
        BadLine{"wait", "line 12: wait needs a time in milliseconds"},
        BadLine{"wait -1", "line 12: '-1' is not a time in milliseconds"},
        BadLine{"wait 1.5", "line 12: '1.5' is not a time in milliseconds"},
        BadLine{"wait 99999999999", "line 12: '99999999999' is not a time in milliseconds"},
        BadLine{"screenshot", "line 12: screenshot needs a PNG file name"},
        BadLine{"dump", "line 12: dump needs a file name or -"},
        BadLine{"quit now", "line 12: quit takes no arguments, not 'now'"}));

TEST(ScriptParser, ReadsAWholeScriptWithLineNumbers)
{
    std::istringstream script("# log in\r\nmove 1 2\r\n\r\nkey Enter\nwait 10\nquit");
    std::vector<ScriptCommand> commands = ParseScript(script);
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].verb, ScriptVerb::Move);
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].line, 4);
    EXPECT_EQ(commands[2].milliseconds, 10u);
    EXPECT_EQ(commands[3].verb, ScriptVerb::Quit);
    EXPECT_EQ(commands[3].line, 6);
}

TEST(ScriptParser, StopsAtTheFirstBadLineOfAScript)
{
    std::istringstream script("move 1 2\n\nclick 3\nbogus\n");
    try {
        ParseScript(script);
        FAIL() << "a script with a bad line parsed";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.Line(), 3);
    }
}

TEST(ScriptParser, RefusesALineWithANulCharacter)
{
    std::istringstream script(std::string("move 1 2\ntype a\0b\n", 18));
    EXPECT_THROW(ParseScript(script), ScriptError);
}

} // namespace
