// The session script parser on any bytes: it parses or refuses with a line number, its
// commands come in line order, and a message never quotes more than a short piece of
// the script.
#include "platform/display/ScriptParser.h"
#include "tests/fuzz/FuzzInput.h"

#include <sstream>

void velmora::fuzz::CheckOne(const Input& input)
{
    std::istringstream script{std::string(input.Text())};
    try {
        int previous = 0;
        for (const ScriptCommand& command : ParseScript(script)) {
            if (command.line <= previous)
                Fail();
            previous = command.line;
        }
    } catch (const ScriptError& error) {
        if (error.Line() < 1 || std::string_view(error.what()).size() > 200)
            Fail();
    }
}
