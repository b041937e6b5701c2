// The drives read out of emulator configurations: which lines give a drive, which letter
// and which path, and which lines give none.
#include "host/EmulatorConfig.h"

#include "tests/platform/kernel/CaseName.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {

void PrintTo(const EmulatorDrive& drive, std::ostream* out)
{
    *out << drive.letter << "=" << drive.path << " (line " << drive.line << ")";
}

} // namespace velmora

using namespace velmora;

namespace {

struct ConfigCase {
    const char* what;
    std::string config;
    std::vector<EmulatorDrive> expected;
};

void PrintTo(const ConfigCase& c, std::ostream* out)
{
    *out << velmora::testing::CaseName(c.what);
}

class DosBoxConfig : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(DosBoxConfig, MountsItsAutoexecLines)
{
    EXPECT_EQ(DosBoxDrives(GetParam().config, "/vm/dosbox"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DosBoxConfig,
    ::testing::Values(
        ConfigCase{"a relative folder", "[autoexec]\nmount c drive_c\n", {{'C', "/vm/dosbox/drive_c", 2}}},
        ConfigCase{"commands and letters in either case, a colon after the letter",
                   "[AutoExec]\r\nMOUNT C: /home/user/dos\r\nImgMount d: /home/user/d.img\r\n",
                   {{'C', "/home/user/dos", 2}, {'D', "/home/user/d.img", 3}}},
        ConfigCase{"quoted paths with blanks, options after them",
                   "[autoexec]\nmount c \"/home/user/My Games/dos\" -freesize 200\n"
                   "imgmount d \"Windows 3.1/hdd.img\" -size 512,63,16,142 -t hdd\n",
                   {{'C', "/home/user/My Games/dos", 2}, {'D', "/vm/dosbox/Windows 3.1/hdd.img", 3}}},
        ConfigCase{"a home-relative path is left for the drive option to expand",
                   "[autoexec]\nmount c ~/dos/c\n",
                   {{'C', "~/dos/c", 2}}},
        ConfigCase{"a boot drive number is no letter",
                   "[autoexec]\nimgmount 2 hdd.img -size 512,63,16,142\nimgmount 0 boot.img -t floppy\n"
                   "boot -l c\n",
                   {}},
        ConfigCase{"CD-ROM drives and drives without a file system are left out, floppies kept",
                   "[autoexec]\nmount d /media/cdrom -t cdrom\nimgmount e game.iso -t iso\n"
                   "imgmount f game.cue -t CDROM\nimgmount g raw.img -fs none\nimgmount a disk.img -t floppy\n",
                   {{'A', "/vm/dosbox/disk.img", 6}}},
        ConfigCase{"options before the letter; of several images the first",
                   "[autoexec]\nimgmount -t floppy a disk1.img disk2.img\n",
                   {{'A', "/vm/dosbox/disk1.img", 2}}},
        ConfigCase{"only the autoexec section mounts",
                   "[sdl]\nmount c /wrong\n[autoexec]\nmount c /right\n[dosbox]\nmount d /wrong\n",
                   {{'C', "/right", 4}}},
        ConfigCase{"a letter mounted twice keeps the first; unmounted, it takes the next",
                   "[autoexec]\nmount c /first\nmount c /second\nmount -u c\nmount c /third\nmount d /d\n"
                   "mount d -u\n",
                   {{'C', "/third", 5}}},
        ConfigCase{"comments, remarks, echo-off marks and broken mounts",
                   "[autoexec]\n# mount d /commented\nrem mount e /remarked\n@mount c /c\nmount\nmount f\n"
                   "mount cc /two-letters\necho mount g /echoed\n",
                   {{'C', "/c", 4}}},
        ConfigCase{"no autoexec section", "[sdl]\nfullscreen=false\n", {}}));

TEST(DosBoxConfig, AnOverlayIsRefusedWithTheLineAndTheDrive)
{
    try {
        DosBoxDrives("[autoexec]\nmount c /base\nmount -t overlay c /changes\n", "/vm");
        FAIL() << "an overlay was taken";
    } catch (const EmulatorConfigError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "line 3: drive C is an overlay, whose files the emulator reads over the folder below; "
                  "give the drive with --drive instead");
    }
}

class EightySixBoxConfig : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(EightySixBoxConfig, MapsItsHardDisksFromC)
{
    EXPECT_EQ(EightySixBoxDrives(GetParam().config, "/vm/86box"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EightySixBoxConfig,
    ::testing::Values(
        ConfigCase{"the first two disks, one relative, one with blanks",
                   "[Machine]\nmachine = ami386dx\n\n[Hard disks]\nhdd_01_parameters = 63, 16, 1015, 0, ide\n"
                   "hdd_01_fn = disks/win31.img\nhdd_01_ide_channel = 0:0\nhdd_02_fn = /data/second disk.vhd\n",
                   {{'C', "/vm/86box/disks/win31.img", 6}, {'D', "/data/second disk.vhd", 8}}},
        ConfigCase{"the disk's number gives the letter",
                   "[Hard disks]\r\nhdd_03_fn = third.img\r\nhdd_01_fn =\r\n",
                   {{'E', "/vm/86box/third.img", 2}}},
        ConfigCase{"only the hard disks section, only file names",
                   "[Floppy and CD-ROM drives]\nfdd_01_fn = floppy.img\nhdd_01_fn = wrong.img\n"
                   "[Hard disks]\nhdd_01_parameters = 17, 4, 306, 0, mfm\nhdd_xx_fn = bad.img\nhdd__fn = bad.img\n"
                   "hdd_25_fn = beyond-z.img\n",
                   {}}));

} // namespace
