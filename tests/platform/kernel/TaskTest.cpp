// Tasks: the first task always exists and is current at the start; other tasks come and
// go, and switching to one is undone at the end of a scope.
#include "platform/kernel/Task.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace win;

TEST(Tasks, FirstTaskIsCurrentAndCannotEnd)
{
    EXPECT_EQ(GetCurrentTask(), FirstTask());
    EXPECT_NE(FirstTask(), HTASK{});
    EXPECT_TRUE(IsTask(FirstTask()));
    EXPECT_FALSE(DestroyTask(FirstTask()));
    EXPECT_TRUE(IsTask(FirstTask()));
}

TEST(Tasks, CreatedTasksRunInAScopeAndEnd)
{
    HTASK control = CreateTask("CONTROL");
    HTASK other = CreateTask("OTHER");
    EXPECT_NE(control, other);
    EXPECT_NE(control, FirstTask());
    EXPECT_EQ(TaskModuleName(control), "CONTROL");
    EXPECT_EQ(GetCurrentTask(), FirstTask()); // creating does not switch
    {
        TaskScope asControl(control);
        EXPECT_EQ(GetCurrentTask(), control);
        {
            TaskScope asOther(other);
            EXPECT_EQ(GetCurrentTask(), other);
        }
        EXPECT_EQ(GetCurrentTask(), control);
    }
    EXPECT_EQ(GetCurrentTask(), FirstTask());
    EXPECT_TRUE(DestroyTask(other));
    EXPECT_FALSE(IsTask(other));
    EXPECT_FALSE(DestroyTask(other));
    EXPECT_EQ(TaskModuleName(other), "");
    // Ending the running task puts the first task back in its place.
    SwitchTask(control);
    EXPECT_TRUE(DestroyTask(control));
    EXPECT_EQ(GetCurrentTask(), FirstTask());
}

TEST(Tasks, SwitchingToAnUnknownHandleChangesNothing)
{
    EXPECT_EQ(SwitchTask(HTASK{0x0001}), FirstTask());
    EXPECT_EQ(GetCurrentTask(), FirstTask());
    EXPECT_FALSE(IsTask(HTASK{}));
}

TEST(Tasks, HandlesAreNotReusedWhileTheirTaskLives)
{
    std::vector<HTASK> tasks;
    for (int i = 0; i < 3000; ++i) { // more than the 16-bit counter holds between wraps
        HTASK task = CreateTask("MANY");
        ASSERT_NE(task, HTASK{});
        ASSERT_NE(task, FirstTask());
        tasks.push_back(task);
        if (i % 2 == 0)
            DestroyTask(task);
    }
    std::vector<HTASK> alive;
    for (std::size_t i = 1; i < tasks.size(); i += 2)
        alive.push_back(tasks[i]);
    std::sort(alive.begin(), alive.end());
    EXPECT_EQ(std::adjacent_find(alive.begin(), alive.end()), alive.end());
    for (HTASK task : alive)
        DestroyTask(task);
}

} // namespace
} // namespace velmora
