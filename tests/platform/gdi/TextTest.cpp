// Fonts and text: the two dialog faces and their metrics, crisp glyphs, bold, the
// Windows-1252 characters, a missing face, and DrawText's breaking, measuring, prefixes,
// alignment and clipping. Widths are measured with the font itself, so the cases hold
// for the glyphs the font has.
#include "platform/gdi/FontLibrary.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "tests/platform/gdi/Canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using namespace win;

struct FaceSize {
    const char* face;
    int height;
    int cellHeight;
    int ascent;
};

class FaceSizeTest : public ::testing::TestWithParam<FaceSize> {};

TEST_P(FaceSizeTest, HasTheCellAndAscentWindowsGives)
{
    const FaceSize& size = GetParam();
    TextCanvas canvas(4, 4, MakeFont(size.face, size.height));
    const TEXTMETRIC metrics = canvas.Metrics();
    EXPECT_EQ(metrics.tmHeight, size.cellHeight);
    EXPECT_EQ(metrics.tmAscent, size.ascent);
    EXPECT_EQ(metrics.tmDescent, size.cellHeight - size.ascent);
    SIZE zero;
    ASSERT_TRUE(GetTextExtentPoint(canvas.Dc(), "0", 1, &zero));
    EXPECT_EQ(zero.cy, size.cellHeight);
}

// MS Sans Serif is a bitmap face with cells of 13, 16 and 20 pixels (8, 10 and 12
// points); a request picks the strike whose character or cell height fits.
INSTANTIATE_TEST_SUITE_P(MsSansSerif, FaceSizeTest,
                         ::testing::Values(FaceSize{"MS Sans Serif", HeightFromPoints(8), 13, 11},
                                           FaceSize{"MS Sans Serif", HeightFromPoints(10), 16, 13},
                                           FaceSize{"MS Sans Serif", HeightFromPoints(12), 20, 16},
                                           FaceSize{"MS Sans Serif", 13, 13, 11}, FaceSize{"MS Sans Serif", 15, 13, 11},
                                           FaceSize{"MS Sans Serif", -13, 16, 13},
                                           FaceSize{"ms sans serif", 0, 13, 11}));

// Arial (Liberation Sans) has the cells Windows gives Arial at 8 and 10 points: the
// rows its hinted glyphs reach, more than its scaled ascent and descent. A cell height
// asked for gets the largest size whose cell fits.
INSTANTIATE_TEST_SUITE_P(Arial, FaceSizeTest,
                         ::testing::Values(FaceSize{"Arial", HeightFromPoints(8), 14, 11},
                                           FaceSize{"Arial", -13, 16, 13}, FaceSize{"Arial", 16, 16, 13},
                                           FaceSize{"Arial", 15, 15, 12}));

// Every character of the code page drawn at the top of a cell leaves its ink inside it.
TEST(FontTest, OutlineGlyphsStayInsideTheirCell)
{
    for (int height : {-8, -11, -13, -16, -20, -24, -40}) {
        TextCanvas canvas(64, 80, MakeFont("Arial", height));
        const TEXTMETRIC metrics = canvas.Metrics();
        for (int code = 0x21; code < 0x100; ++code) {
            const char text = static_cast<char>(code);
            const RECT all{0, 0, 64, 80};
            FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            TextOut(canvas.Dc(), 8, 8, &text, 1);
            for (int y = 0; y < 80; ++y) {
                if (y >= 8 && y < 8 + metrics.tmHeight)
                    continue;
                for (int x = 0; x < 64; ++x)
                    ASSERT_EQ(GetPixel(canvas.Dc(), x, y), White)
                        << "height " << height << ", code " << code << ", row " << y;
            }
        }
    }
}

TEST(FontTest, EightPointSansSerifHasTheWindowsMetrics)
{
    TextCanvas canvas(4, 4, MakeFont("MS Sans Serif", HeightFromPoints(8)));
    const TEXTMETRIC metrics = canvas.Metrics();
    EXPECT_EQ(HeightFromPoints(8), -11);
    EXPECT_EQ(metrics.tmInternalLeading, 2);
    EXPECT_EQ(metrics.tmAveCharWidth, canvas.Extent("x"));
    char face[LF_FACESIZE];
    GetTextFace(canvas.Dc(), LF_FACESIZE, face);
    EXPECT_STREQ(face, "MS Sans Serif");
}

TEST(FontTest, ArialIsLiberationSansWithTheCharacterHeightAskedFor)
{
    TextCanvas canvas(4, 4, MakeFont("Arial", -13));
    const TEXTMETRIC metrics = canvas.Metrics();
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 13);
    EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
    char face[LF_FACESIZE];
    GetTextFace(canvas.Dc(), LF_FACESIZE, face);
    EXPECT_STREQ(face, "Liberation Sans");
}

TEST(FontTest, BoldIsWiderAndSansSerifBoldWidensEachCharacterByOnePixel)
{
    const std::string text = "Program";
    TextCanvas regular(4, 4, MakeFont("MS Sans Serif", HeightFromPoints(8)));
    TextCanvas bold(4, 4, MakeFont("MS Sans Serif", HeightFromPoints(8), FW_BOLD));
    EXPECT_EQ(bold.Extent(text), regular.Extent(text) + static_cast<int>(text.size()));
    EXPECT_EQ(bold.Metrics().tmWeight, FW_BOLD);
    TextCanvas arial(4, 4, MakeFont("Arial", -13));
    TextCanvas arialBold(4, 4, MakeFont("Arial", -13, FW_BOLD));
    EXPECT_GT(arialBold.Extent(text), arial.Extent(text));
}

class CrispTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CrispTest, GlyphsUseOnlyTheTextColour)
{
    TextCanvas canvas(220, 20, MakeFont(GetParam(), HeightFromPoints(8)));
    TextOut(canvas.Dc(), 2, 2, "Quillet Velmora: hints & colours", -1);
    int ink = 0;
    for (Pixel pixel : canvas.Pixels().Pixels()) {
        ASSERT_TRUE(pixel == PixelFromColor(Black) || pixel == PixelFromColor(White));
        ink += pixel == PixelFromColor(Black);
    }
    EXPECT_GT(ink, 100);
}

INSTANTIATE_TEST_SUITE_P(Faces, CrispTest, ::testing::Values("MS Sans Serif", "Arial"));

std::string Drawn(HFONT font, const std::string& text)
{
    TextCanvas canvas(40, 20, font);
    TextOut(canvas.Dc(), 2, 2, text.c_str(), static_cast<int>(text.size()));
    return canvas.Picture({{Black, '#'}, {White, '.'}});
}

TEST(FontTest, TextIsWindows1252)
{
    auto font = [] { return MakeFont("MS Sans Serif", HeightFromPoints(8)); };
    // The euro sign (0x80) and e acute (0xE9) have glyphs of their own; 0x81 is unassigned.
    EXPECT_NE(Drawn(font(), "\x80"), Drawn(font(), "\x81"));
    EXPECT_NE(Drawn(font(), "\x80"), Drawn(font(), "E"));
    EXPECT_NE(Drawn(font(), "\xE9"), Drawn(font(), "e"));
    EXPECT_NE(Drawn(font(), "\x93quoted\x94"), Drawn(font(), "\"quoted\""));
}

TEST(FontLibraryTest, SameRequestGivesTheSameRealizedFont)
{
    LOGFONT request;
    request.lfHeight = HeightFromPoints(8);
    std::strcpy(request.lfFaceName, "MS Sans Serif");
    auto first = FontLibrary::Session().Realize(request);
    std::strcpy(request.lfFaceName, "ms sans serif");
    EXPECT_EQ(FontLibrary::Session().Realize(request), first);
}

TEST(FontLibraryTest, FindsBitmapFacesInAFolderOfItsOwn)
{
    FontLibrary library(FontLibrary::Options{false, {"/usr/share/wine/fonts"}});
    LOGFONT request;
    request.lfHeight = HeightFromPoints(8);
    std::strcpy(request.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(library.Realize(request)->Metrics().tmHeight, 13);
}

struct MissingFace {
    const char* face;
    const char* package;
};

class MissingFaceTest : public ::testing::TestWithParam<MissingFace> {};

TEST_P(MissingFaceTest, IsAnErrorNamingThePackage)
{
    // An empty folder (left in place: fontconfig keeps a cache entry for it).
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "velmora-gdi-no-fonts";
    std::filesystem::create_directories(empty);
    FontLibrary library(FontLibrary::Options{false, {empty}});
    LOGFONT request;
    std::strcpy(request.lfFaceName, GetParam().face);
    try {
        library.Realize(request);
        FAIL() << "a missing face was realized";
    } catch (const FontNotFoundError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().package), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(GetParam().face), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Packages, MissingFaceTest,
                         ::testing::Values(MissingFace{"MS Sans Serif", "fonts-wine"},
                                           MissingFace{"Arial", "fonts-liberation2"}));

} // namespace
} // namespace velmora::test
