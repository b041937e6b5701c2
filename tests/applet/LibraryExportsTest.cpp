// What libtarnwick.so shows the dynamic linker: its two entries and nothing else, so that
// no symbol of the toolkit or the standard library linked into it can clash with the
// host's or another applet's.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// Name and type letter of each defined dynamic symbol, as nm lists them.
std::map<std::string, std::string> DefinedDynamicSymbols(const std::string& library)
{
    std::string command = std::string(NM_PROGRAM) + " -D --defined-only '" + library + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot run " + command);
    std::string listing;
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        listing.append(buffer, read);
    if (::pclose(pipe) != 0)
        throw std::runtime_error(command + " failed:\n" + listing);
    std::map<std::string, std::string> symbols;
    std::istringstream lines(listing);
    for (std::string address, type, name; lines >> address >> type >> name;)
        symbols[name] = type;
    return symbols;
}

TEST(LibraryExports, AreCplappletAndWepOnly)
{
    EXPECT_EQ(DefinedDynamicSymbols(TARNWICK_LIBRARY),
              (std::map<std::string, std::string>{{"CPLAPPLET", "T"}, {"WEP", "T"}}));
}

} // namespace
