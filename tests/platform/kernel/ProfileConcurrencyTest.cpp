// Several processes editing one profile file at once. Each edit reads the file, changes
// it and replaces it; none may be lost to another writer's replacement, and a reader in
// the meantime always finds the keys that were there before.
#include "platform/kernel/ProfileStore.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

using velmora::testing::TempFolder;

// Starts a child process for each writer, each writing its own keys one at a time.
std::vector<pid_t> StartWriters(const std::filesystem::path& file, int writers, int keysEach)
{
    std::vector<pid_t> children;
    for (int writer = 0; writer < writers; ++writer) {
        pid_t child = ::fork();
        if (child == 0) {
            ProfileStore store;
            for (int key = 0; key < keysEach; ++key)
                if (!store.Write(file, "Velmora", "w" + std::to_string(writer) + "k" + std::to_string(key), "1"))
                    ::_exit(1);
            ::_exit(0);
        }
        children.push_back(child);
    }
    return children;
}

// Reads a key that every version of the file holds until the writers are done; returns
// how many reads missed it.
int ReadWhileRunning(const std::filesystem::path& file, std::vector<pid_t> children, int& failedWriters)
{
    ProfileStore reader;
    int missed = 0;
    while (!children.empty()) {
        if (!reader.Read(file, "windows", "load"))
            ++missed;
        for (auto child = children.begin(); child != children.end();) {
            int status = 0;
            if (::waitpid(*child, &status, WNOHANG) == *child) {
                failedWriters += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
                child = children.erase(child);
            } else {
                ++child;
            }
        }
    }
    return missed;
}

struct ConcurrencyCase {
    int writers;
    int keysEach;
};

class ProfileConcurrentWriters : public ::testing::TestWithParam<ConcurrencyCase> {};

TEST_P(ProfileConcurrentWriters, LoseNoUpdateAndReadersMissNoKey)
{
    const auto [writers, keysEach] = GetParam();
    TempFolder temp;
    std::filesystem::path file = temp.Write("WIN.INI", "[windows]\r\nload=clock.exe\r\n");
    int failedWriters = 0;
    int missed = ReadWhileRunning(file, StartWriters(file, writers, keysEach), failedWriters);
    EXPECT_EQ(failedWriters, 0);
    EXPECT_EQ(missed, 0);
    ProfileStore fresh;
    std::optional<std::vector<std::string>> names = fresh.KeyNames(file, "Velmora");
    ASSERT_TRUE(names);
    EXPECT_EQ(names->size(), static_cast<std::size_t>(writers * keysEach)) << "updates were lost";
    EXPECT_EQ(fresh.Read(file, "windows", "load"), "clock.exe");
    EXPECT_EQ(temp.Entries(), std::set<std::string>{"WIN.INI"});
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileConcurrentWriters,
                         ::testing::Values(ConcurrencyCase{2, 50}, ConcurrencyCase{8, 50}));

} // namespace
} // namespace velmora
