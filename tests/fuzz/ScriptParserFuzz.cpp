// The session script parser on any bytes: it parses or refuses with a line number, its
// commands come in line order, and a message never quotes more than a short piece of
// the script.
#include "platform/display/ScriptParser.h"
#include "tests/fuzz/FuzzInput.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmora;
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    try {
        int previous = 0;
        for (const ScriptCommand& command : ParseScript(input)) {
            if (command.line <= previous)
                fuzz::Fail();
            previous = command.line;
        }
    } catch (const ScriptError& error) {
        if (error.Line() < 1 || std::string_view(error.what()).size() > 200)
            fuzz::Fail();
    }
    return 0;
}
