// Circles of files: a file that includes, directly or through others, a file that includes
// it back. A source file counts as one with its header (Form.cpp with Form.h), so a source
// that includes a header built on its own header closes a circle too: the lower file knows
// one above it.
#pragma once

#include "tests/layers/SourceIncludes.h"

#include <string>
#include <vector>

namespace velmora::layers {

struct IncludeCircle {
    std::string file;              // the file whose include closes the circle
    int line = 0;                  // that include's line
    std::vector<std::string> path; // from the file it includes to the one that includes it back
};

// Every include of the given lines that starts a circle, in the order of the lines.
std::vector<IncludeCircle> FindIncludeCircles(const std::vector<IncludeLine>& includes);

// "toolkit/core/WinControl.h" for "toolkit/core/WinControl.cpp"; a header is its own.
std::string OwnHeader(const std::string& file);

} // namespace velmora::layers
