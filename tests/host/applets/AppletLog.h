// The test applets write each call they get, one line each, to the file named by
// VELMORA_TEST_APPLET_LOG, so that a test (in the same process or across a velmora run)
// can compare the sequence with the one it expects.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace velmora::testing {

inline void LogAppletCall(const std::string& line)
{
    const char* path = std::getenv("VELMORA_TEST_APPLET_LOG");
    if (path == nullptr || *path == '\0')
        return;
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fputs((line + "\n").c_str(), file);
        std::fclose(file);
    }
}

} // namespace velmora::testing
