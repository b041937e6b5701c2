// A fresh temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace velmora {

// Gives a test its own directory and reads files back from it. Names given to the helpers resolve
// against the directory the constructor made. A file that cannot be opened reads as an empty
// string, so Read and ReadLines give the same result for missing and empty files.
inline std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TestFolder {
public:
    TestFolder()
    {
        // The counter separates folders within one process, the process id those of parallel runs.
        static std::atomic<int> counter{0};
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "folder";
        // Parameterized test names contain slashes, which would otherwise turn the name into
        // nested directories.
        for (char& c : name)
            if (c == '/')
                c = '_';
        path_ = std::filesystem::path(testing::TempDir()) /
                ("velmora-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder()
    {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // An empty name must not reach the / operator, which would append a trailing separator.
    std::filesystem::path Path(const std::filesystem::path& name) const { return name.empty() ? path_ : path_ / name; }

    std::filesystem::path Write(const std::filesystem::path& name, const std::string& contents) const
    {
        std::filesystem::path file = Path(name);
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes with this statement, so the contents are written before the
        // path is returned.
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }

    std::string Read(const std::filesystem::path& name) const { return ReadFile(Path(name)); }

    std::vector<std::string> ReadLines(const std::filesystem::path& name) const
    {
        std::vector<std::string> lines;
        std::istringstream text(Read(name));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }

private:
    std::filesystem::path path_;
};

} // namespace velmora
