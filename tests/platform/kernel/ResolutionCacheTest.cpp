// Kept resolutions against changes in the folders they looked into: a change drops exactly
// the resolutions that looked up its name there, or every one through a folder that itself
// moved, whether this process or another made it, and also after a fork.
#include "platform/kernel/ResolutionCache.h"

#include "tests/platform/kernel/CaseName.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using velmora::testing::TempFolder;

// Resolutions kept as a drive table would keep them: each names the folders it looked
// into, the name it looked up in each and the entry it found there.
struct Lookup {
    const char* folder; // relative to the drive
    const char* name;
    const char* found;
};
struct Resolution {
    const char* key;
    const char* host; // relative to the drive
    std::vector<Lookup> lookups;
};

const std::vector<Resolution>& Resolutions()
{
    static const std::vector<Resolution> resolutions = {
        {"win", "WINDOWS/WIN.INI", {{"", "WINDOWS", "WINDOWS"}, {"WINDOWS", "WIN.INI", "WIN.INI"}}},
        {"system", "WINDOWS/SYSTEM.INI", {{"", "windows", "WINDOWS"}, {"WINDOWS", "system.ini", "SYSTEM.INI"}}},
        {"vga",
         "WINDOWS/SYSTEM/VGA.DRV",
         {{"", "WINDOWS", "WINDOWS"}, {"WINDOWS", "SYSTEM", "SYSTEM"}, {"WINDOWS/SYSTEM", "VGA.DRV", "VGA.DRV"}}},
        {"new", "WINDOWS/NEW.INI", {{"", "WINDOWS", "WINDOWS"}, {"WINDOWS", "NEW.INI", ""}}},
        {"autoexec", "AUTOEXEC.BAT", {{"", "AUTOEXEC.BAT", "AUTOEXEC.BAT"}}},
        {"root", "", {{"", "", ""}}},
    };
    return resolutions;
}

struct ChangeCase {
    const char* what;
    std::function<void(const TempFolder&)> change;
    std::set<std::string> dropped;
};

void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << velmora::testing::CaseName(c.what);
}

class ResolutionCacheChange : public ::testing::TestWithParam<ChangeCase> {
protected:
    void SetUp() override
    {
        temp_.Write("drive/WINDOWS/WIN.INI", "");
        temp_.Write("drive/WINDOWS/SYSTEM.INI", "");
        temp_.Write("drive/WINDOWS/SYSTEM/VGA.DRV", "");
        temp_.Write("drive/AUTOEXEC.BAT", "");
    }

    // Keeps every resolution, the watches set before the change as a walk sets them.
    void KeepAll(ResolutionCache& cache)
    {
        for (const Resolution& resolution : Resolutions()) {
            ResolutionCache::Lookups lookups;
            for (const Lookup& lookup : resolution.lookups) {
                ASSERT_TRUE(cache.Watch(temp_ / "drive" / lookup.folder, lookup.name, lookups)) << resolution.key;
                lookups.back().found = lookup.found;
            }
            cache.Keep(resolution.key, temp_ / "drive" / resolution.host, std::move(lookups));
        }
        for (const Resolution& resolution : Resolutions())
            ASSERT_EQ(cache.Find(resolution.key), temp_ / "drive" / resolution.host) << resolution.key;
    }

    std::set<std::string> Dropped(ResolutionCache& cache)
    {
        std::set<std::string> dropped;
        for (const Resolution& resolution : Resolutions())
            if (!cache.Find(resolution.key))
                dropped.insert(resolution.key);
        return dropped;
    }

    TempFolder temp_;
};

// Whether body, run in a child made by fork, returned true there.
bool TrueInChild(const std::function<bool()>& body)
{
    pid_t child = ::fork();
    if (child == 0) {
        bool done = false;
        try {
            done = body();
        } catch (...) {}
        ::_exit(done ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_P(ResolutionCacheChange, DropsWhatItTouchesAtTheNextFind)
{
    ResolutionCache cache;
    KeepAll(cache);
    GetParam().change(temp_);
    EXPECT_EQ(Dropped(cache), GetParam().dropped);
}

// Another program's change is signalled to this process while the other program makes
// it, so it is seen as soon as that program is known to have made it.
TEST_P(ResolutionCacheChange, DropsWhatAnotherProcessTouches)
{
    ResolutionCache cache;
    KeepAll(cache);
    ASSERT_TRUE(TrueInChild([&] {
        GetParam().change(temp_);
        return true;
    }));
    EXPECT_EQ(Dropped(cache), GetParam().dropped);
}

// A child made by fork shares the parent's queue but not its signals: it starts afresh
// and still sees the changes made after it started.
TEST_P(ResolutionCacheChange, AForkedChildSeesChangesToo)
{
    ResolutionCache cache;
    KeepAll(cache);
    EXPECT_TRUE(TrueInChild([&] {
        KeepAll(cache);
        GetParam().change(temp_);
        return Dropped(cache) == GetParam().dropped && !::testing::Test::HasFailure();
    })) << "the child saw other drops";
    EXPECT_EQ(Dropped(cache), GetParam().dropped) << "in the parent";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResolutionCacheChange,
    ::testing::Values(ChangeCase{"nothing", [](const TempFolder&) {}, {}},
                      ChangeCase{"another spelling of a looked-up name appears",
                                 [](const TempFolder& temp) { temp.Write("drive/WINDOWS/win.ini", ""); },
                                 {"win"}},
                      ChangeCase{"a file nobody looked up appears",
                                 [](const TempFolder& temp) { temp.Write("drive/WINDOWS/CONTROL.INI", ""); },
                                 {}},
                      ChangeCase{"the file to be created appears",
                                 [](const TempFolder& temp) { temp.Write("drive/WINDOWS/new.ini", ""); },
                                 {"new"}},
                      ChangeCase{"found files replaced under their own names by plain files, as a durable write does",
                                 [](const TempFolder& temp) {
                                     for (const char* name : {"SYSTEM.INI", "WIN.INI"}) {
                                         temp.Write("drive/WINDOWS/.new", "");
                                         fs::rename(temp / "drive/WINDOWS/.new", temp / "drive/WINDOWS" / name);
                                     }
                                 },
                                 {}},
                      ChangeCase{"a found file replaced under its own name by a link",
                                 [](const TempFolder& temp) {
                                     temp.Write("outside/WIN.INI", "");
                                     fs::create_symlink(temp / "outside/WIN.INI", temp / "drive/WINDOWS/.link");
                                     fs::rename(temp / "drive/WINDOWS/.link", temp / "drive/WINDOWS/WIN.INI");
                                 },
                                 {"win"}},
                      ChangeCase{"a found folder replaced under its own name",
                                 [](const TempFolder& temp) {
                                     temp.Write("drive/OTHER/AUTOEXEC.BAT", "");
                                     fs::remove(temp / "drive/AUTOEXEC.BAT");
                                     fs::rename(temp / "drive/OTHER", temp / "drive/AUTOEXEC.BAT");
                                 },
                                 {"autoexec"}},
                      ChangeCase{"a looked-up file is removed",
                                 [](const TempFolder& temp) { fs::remove(temp / "drive/AUTOEXEC.BAT"); },
                                 {"autoexec"}},
                      ChangeCase{"a folder on the way is renamed",
                                 [](const TempFolder& temp) { fs::rename(temp / "drive/WINDOWS", temp / "drive/OLD"); },
                                 {"win", "system", "vga", "new"}},
                      ChangeCase{"a folder deeper down is removed",
                                 [](const TempFolder& temp) { fs::remove_all(temp / "drive/WINDOWS/SYSTEM"); },
                                 {"vga"}},
                      ChangeCase{"the drive's folder itself is renamed",
                                 [](const TempFolder& temp) { fs::rename(temp / "drive", temp / "moved"); },
                                 {"win", "system", "vga", "new", "autoexec", "root"}}));

TEST(ResolutionCache, ClearDropsAllButKeepsWatching)
{
    TempFolder temp;
    temp.Write("drive/WIN.INI", "");
    ResolutionCache cache;
    ResolutionCache::Lookups lookups;
    ASSERT_TRUE(cache.Watch(temp / "drive", "WIN.INI", lookups));
    cache.Keep("win", temp / "drive/WIN.INI", lookups);
    cache.Clear();
    EXPECT_FALSE(cache.Find("win"));
    cache.Keep("win", temp / "drive/WIN.INI", lookups);
    EXPECT_EQ(cache.Find("win"), temp / "drive/WIN.INI");
    fs::remove(temp / "drive/WIN.INI");
    EXPECT_FALSE(cache.Find("win"));
}

// Past the limit of watched folders the watches start afresh, also in the middle of a
// walk: whatever is kept still sees a change in each folder it walked through.
TEST(ResolutionCache, ManyFoldersStartTheWatchesAfreshWithoutLosingAChange)
{
    TempFolder temp;
    ResolutionCache cache;
    ResolutionCache::Lookups first;
    ASSERT_TRUE(cache.Watch(temp.Path(), "X", first));
    cache.Keep("first", temp.Path(), first);
    constexpr int Walks = 150;
    for (int i = 0; i < Walks; ++i) {
        std::string walk = std::to_string(i);
        fs::create_directories(temp / walk / "inner");
        ResolutionCache::Lookups lookups;
        if (cache.Watch(temp / walk, "inner", lookups) && cache.Watch(temp / walk / "inner", "X", lookups))
            cache.Keep(walk, temp / walk / "inner/X", std::move(lookups));
    }
    std::size_t kept = 0;
    for (int i = 0; i < Walks; ++i) {
        std::string walk = std::to_string(i);
        kept += cache.Find(walk).has_value();
        temp.Write(walk + "/INNER", "");
    }
    EXPECT_GT(kept, 0u);
    for (int i = 0; i < Walks; ++i)
        EXPECT_FALSE(cache.Find(std::to_string(i))) << "walk " << i;
}

TEST(ResolutionCache, AFolderThatCannotBeWatchedIsRefused)
{
    TempFolder temp;
    ResolutionCache cache;
    ResolutionCache::Lookups lookups;
    EXPECT_FALSE(cache.Watch(temp / "missing", "WIN.INI", lookups));
    EXPECT_TRUE(lookups.empty());
}

} // namespace
} // namespace velmora
