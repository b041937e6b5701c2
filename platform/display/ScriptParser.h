// Reads a session script: one command a line, a line starting with "#" a comment. Parsing is complete
// before anything runs, so a bad line stops the run before it has done anything.
#pragma once

#include "platform/display/ScriptCommand.h"

#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A line that cannot be parsed; what() reads "line N: <what is wrong>".
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& problem);
    int Line() const { return line_; }

private:
    int line_;
};

// The grammar, one command a line (words separated by blanks, verbs and button names
// matched without regard to case):
//   move X Y | click X Y [left|right|middle] | dblclick X Y [button]
//   down X Y [button] | up X Y [button] | key COMBO | type TEXT | wait MS
//   screenshot FILE | dump FILE|- | quit
// A line whose first character other than a blank is "#" is a comment; anywhere else "#"
// is a character like any other, so that "type a #b" types all of "a #b". TEXT and FILE
// run to the end of the line without the blanks around them; a script is UTF-8, and TEXT
// comes out in the session's Windows-1252.
// Coordinates are whole numbers from -32768 to 32767.
// A script holds at most MaximumScriptSize bytes: what comes from a pipe need not end, and
// is refused at that size with the line it reached.
inline constexpr std::size_t MaximumScriptSize = 16 * 1024 * 1024;
std::vector<ScriptCommand> ParseScript(std::istream& input);

// One line; nothing for a blank or comment line. Throws ScriptError.
std::optional<ScriptCommand> ParseScriptLine(std::string_view line, int lineNumber);

} // namespace velmora
