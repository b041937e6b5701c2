// PNG files: a round trip through libpng keeps every pixel, a mask gives transparency, and
// failures name the file and leave nothing behind.
#include "platform/gdi/Png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

class PngTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("velmora-png-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<fs::path> Files() const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder_))
            files.push_back(entry.path().filename());
        return files;
    }

    fs::path folder_;
};

TEST_F(PngTest, RoundTripKeepsEveryPixel)
{
    const unsigned seed = std::random_device{}();
    std::printf("png seed %u\n", seed);
    std::mt19937 random(seed);
    Bitmap bitmap(37, 23);
    for (Pixel& pixel : bitmap.Pixels())
        pixel = random() & 0x00FFFFFF;
    const fs::path path = folder_ / "picture.png";
    WritePng(bitmap, path);
    EXPECT_EQ(ReadPng(path), bitmap);
    // Writing again replaces the file whole.
    bitmap.Fill(0x00123456);
    WritePng(bitmap, path);
    EXPECT_EQ(ReadPng(path), bitmap);
    EXPECT_EQ(Files(), std::vector<fs::path>{"picture.png"});
}

TEST_F(PngTest, AMaskMakesThePixelsItLeavesOutTransparent)
{
    Bitmap bitmap(3, 2);
    bitmap.Fill(0x00FFFFFF);
    bitmap.Set(1, 1, 0x00C0C0C0);
    const fs::path path = folder_ / "icon.png";
    WritePng(bitmap, path, {true, false, true, false, true, false});
    // Read back against black, a transparent pixel is black and an opaque one is itself.
    Bitmap expected(3, 2);
    expected.Set(0, 0, 0x00FFFFFF);
    expected.Set(2, 0, 0x00FFFFFF);
    expected.Set(1, 1, 0x00C0C0C0);
    EXPECT_EQ(ReadPng(path), expected);
    // A mask that is not the picture's size would shift the transparency: refused.
    EXPECT_THROW(WritePng(bitmap, path, {true, false}), PngError);
    EXPECT_EQ(ReadPng(path), expected);
}

TEST_F(PngTest, AFolderThatIsNotThereIsAnErrorNamingThePath)
{
    const fs::path path = folder_ / "missing" / "shot.png";
    try {
        WritePng(Bitmap(2, 2), path);
        FAIL() << "no error";
    } catch (const PngError& error) {
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
    EXPECT_TRUE(Files().empty());
}

TEST_F(PngTest, AnEmptyBitmapIsRefusedAndTheOldFileStays)
{
    const fs::path path = folder_ / "old.png";
    Bitmap old(3, 1);
    old.Fill(0x00FF0000);
    WritePng(old, path);
    EXPECT_THROW(WritePng(Bitmap(0, 0), path), PngError);
    EXPECT_EQ(ReadPng(path), old);
    EXPECT_EQ(Files(), std::vector<fs::path>{"old.png"});
}

TEST_F(PngTest, ReadingSomethingElseIsAnErrorNamingThePath)
{
    const fs::path text = folder_ / "not-a-picture.png";
    std::ofstream(text) << "hello";
    for (const fs::path& path : {text, folder_ / "absent.png"}) {
        try {
            ReadPng(path);
            FAIL() << "no error for " << path;
        } catch (const PngError& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace velmora
