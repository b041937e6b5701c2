// A process killed in the middle of a write leaves the file with either its old or its new
// content, whole.
#include "platform/kernel/ProfileStore.h"

#include "tests/support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velmora {
namespace {

using velmora::testing::TempFolder;

std::string Content(const std::string& load)
{
    return "; a WIN.INI long enough that writing it takes a while\r\n[windows]\r\nload=" + load +
           "\r\nrun=\r\n\r\n[Desktop]\r\nPattern=(None)\r\n" + std::string(64 * 1024, ';') + "\r\n";
}

TEST(ProfileCrash, AKilledWriterLeavesTheOldOrTheNewContentWhole)
{
    TempFolder temp;
    const std::string shortValue(10, 'a');
    const std::string longValue(5000, 'b');
    const std::string shortContent = Content(shortValue);
    const std::string longContent = Content(longValue);
    std::filesystem::path file = temp.Write("WIN.INI", shortContent);

    unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 20000);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int round = 0; round < 25; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ProfileStore store;
            for (int i = 0;; ++i)
                store.Write(file, "windows", "load", i % 2 ? shortValue : longValue);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::string content = TempFolder::Read(file);
        ASSERT_TRUE(content == shortContent || content == longContent)
            << "round " << round << ": a torn file of " << content.size() << " bytes";
    }
}

} // namespace
} // namespace velmora
