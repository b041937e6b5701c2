// WIN.INI files of three sizes for the profile benchmarks: the project's template grown to
// a typical 4 KB, to 64 KB (the most Windows 3.1 itself reads) and to 10 MB, each with the
// same [windows] section at its start and a [Velmora] section at its end.
#pragma once

#include "tests/support/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace velmora::bench {

inline std::string TemplateWinIni()
{
    std::ifstream in(std::filesystem::path(VELMORA_SOURCE_DIR) / "resources/drive_c/WINDOWS/WIN.INI", std::ios::binary);
    if (!in)
        throw std::runtime_error("the template WIN.INI is missing");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The template, then sections of programs such as real installations gather, up to size.
inline std::string WinIniOfSize(std::size_t size)
{
    std::string content = TemplateWinIni();
    for (int section = 1; content.size() < size; ++section) {
        content += "\r\n[Program " + std::to_string(section) + "]\r\n";
        for (int key = 1; key <= 8 && content.size() < size; ++key)
            content += "Setting" + std::to_string(key) + "=value " + std::to_string(section * key) + "\r\n";
    }
    return content + "\r\n[Velmora]\r\nLast=1\r\n";
}

using BenchFolder = support::TemporaryFolder;

} // namespace velmora::bench
