// Runs a program as a child process with extra environment variables and standard input,
// and gathers its exit status and output, for tests of the velmora command as a user
// runs it.
#pragma once

#include "tests/support/TestFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace velmora {

struct CommandResult {
    int status = -1; // the exit status, or -1 when the child did not exit normally
    std::string out;
    std::string err;
};

// Where a child's standard streams come from and go to: standard input from a file, or
// closed when there is none; standard output to a file of the folder unless another
// (such as /dev/full) is named.
struct CommandStreams {
    std::optional<std::filesystem::path> input;
    std::optional<std::filesystem::path> output;
};

// Output goes through files in folder, so that a chatty child never blocks on a pipe.
inline CommandResult RunCommandWith(const std::string& program, const std::vector<std::string>& arguments,
                                    const std::vector<std::pair<std::string, std::string>>& environment,
                                    const std::filesystem::path& folder, const CommandStreams& streams)
{
    std::filesystem::path outFile = streams.output.value_or(folder / "command.out");
    std::filesystem::path errFile = folder / "command.err";
    pid_t child = ::fork();
    if (child == 0) {
        int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (streams.input)
            ::dup2(::open(streams.input->c_str(), O_RDONLY), 0);
        else
            ::close(0);
        for (const auto& [name, value] : environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        std::_Exit(127);
    }
    CommandResult result;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    result.out = streams.output ? std::string() : ReadFile(outFile);
    result.err = ReadFile(errFile);
    return result;
}

inline CommandResult RunCommand(const std::string& program, const std::vector<std::string>& arguments,
                                const std::vector<std::pair<std::string, std::string>>& environment,
                                const std::filesystem::path& folder, const std::string& input = "")
{
    std::filesystem::path inFile = folder / "command.in";
    {
        std::ofstream(inFile, std::ios::binary) << input;
    }
    return RunCommandWith(program, arguments, environment, folder, CommandStreams{inFile, std::nullopt});
}

} // namespace velmora
