// Draws a picture of the graphics layer's work (shapes, a balloon with its dithered
// shadow, text in both dialog fonts, the system colours and the default palette) and
// writes it to a PNG file, while the session itself is not there yet.
#include "host/TestPicture.h"

#include "platform/gdi/FontLibrary.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/Surface.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

namespace velmora {

namespace {

using namespace win;

constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;
constexpr const char* DefaultOutput = "velmora-test-picture.png";

// Selects a pen and brush for the lifetime of the object and deletes them after.
class Tools {
public:
    Tools(HDC dc, HPEN pen, HBRUSH brush) : dc_(dc), pen_(pen), brush_(brush)
    {
        oldPen_ = SelectObject(dc, pen);
        oldBrush_ = SelectObject(dc, brush);
    }
    ~Tools()
    {
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
    }
    Tools(const Tools&) = delete;
    Tools& operator=(const Tools&) = delete;

private:
    HDC dc_;
    HPEN pen_;
    HBRUSH brush_;
    HPEN oldPen_{};
    HBRUSH oldBrush_{};
};

HFONT MakeFont(const char* face, int height, int weight)
{
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
}

void Label(HDC dc, int x, int y, const char* text)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    TextOut(dc, x, y, text, -1);
}

void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void DrawShapes(HDC dc, int left, int top)
{
    Label(dc, left, top, "Shapes");
    const int y = top + 20;
    {
        Tools tools(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), CreateSolidBrush(RGB(255, 255, 0)));
        Rectangle(dc, left, y, left + 50, y + 40);
        RoundRect(dc, left + 60, y, left + 120, y + 40, 20, 20);
        Ellipse(dc, left + 130, y, left + 190, y + 40);
        const POINT triangle[] = {{left + 200, y + 40}, {left + 225, y}, {left + 250, y + 40}};
        Polygon(dc, triangle, 3);
    }
    {
        Tools tools(dc, GetStockPen(NULL_PEN), CreateSolidBrush(RGB(0, 128, 128)));
        Rectangle(dc, left, y + 50, left + 50, y + 70);
    }
    Tools tools(dc, CreatePen(PS_SOLID, 1, RGB(128, 0, 0)), CreateSolidBrush(RGB(255, 255, 255)));
    for (int i = 0; i <= 8; ++i) {
        MoveTo(dc, left + 60, y + 50);
        LineTo(dc, left + 60 + i * 24, y + 80);
    }
}

// A speech balloon over a striped backdrop, made the way the balloon hint makes it: a
// checkerboard pattern darkens a copy of the backdrop, a mask keeps the darkening to
// the balloon's silhouette shifted by the shadow depth, and the balloon goes on top.
void DrawBalloonSilhouette(HDC dc, int offset, COLORREF fill, COLORREF frame)
{
    Tools tools(dc, CreatePen(PS_SOLID, 1, frame), CreateSolidBrush(fill));
    RoundRect(dc, 15 + offset, offset, 192 + offset, 53 + offset, 20, 20);
    const POINT tail[] = {{offset, 72 + offset}, {21 + offset, 52 + offset}, {41 + offset, 52 + offset}};
    Polygon(dc, tail, 3);
    SelectObject(dc, GetStockPen(NULL_PEN));
    Rectangle(dc, 22 + offset, 52 + offset, 40 + offset, 54 + offset);
}

HBITMAP MakeCheckerboard(HDC reference)
{
    HBITMAP pattern = CreateCompatibleBitmap(reference, 8, 8);
    HDC dc = CreateCompatibleDC(reference);
    HBITMAP old = SelectObject(dc, pattern);
    const RECT all{0, 0, 8, 8};
    FillRect(dc, &all, GetStockBrush(WHITE_BRUSH));
    for (int i = 0; i < 64; i += 2)
        SetPixel(dc, i % 8 + (i / 8) % 2, i / 8, RGB(0, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    return pattern;
}

void DrawShadowed(HDC dc, HFONT font, int left, int top)
{
    constexpr int Width = 200;
    constexpr int Height = 80;
    constexpr int Depth = 8;
    HDC backdrop = CreateCompatibleDC(dc);
    HDC shadow = CreateCompatibleDC(dc);
    HDC mask = CreateCompatibleDC(dc);
    HBITMAP bitmaps[3] = {CreateCompatibleBitmap(dc, Width, Height), CreateCompatibleBitmap(dc, Width, Height),
                          CreateCompatibleBitmap(dc, Width, Height)};
    HBITMAP olds[3] = {SelectObject(backdrop, bitmaps[0]), SelectObject(shadow, bitmaps[1]), SelectObject(mask, bitmaps[2])};
    BitBlt(backdrop, 0, 0, Width, Height, dc, left, top, SRCCOPY);
    BitBlt(shadow, 0, 0, Width, Height, backdrop, 0, 0, SRCCOPY);
    HBITMAP checkerboard = MakeCheckerboard(dc);
    HBRUSH pattern = CreatePatternBrush(checkerboard);
    HBRUSH oldBrush = SelectObject(shadow, pattern);
    PatBlt(shadow, 0, 0, Width, Height, 0x00A000C9);
    SelectObject(shadow, oldBrush);
    const RECT all{0, 0, Width, Height};
    FillRect(mask, &all, GetStockBrush(WHITE_BRUSH));
    DrawBalloonSilhouette(mask, 0, RGB(0, 0, 0), RGB(0, 0, 0));
    DrawBalloonSilhouette(mask, Depth, RGB(0, 0, 0), RGB(0, 0, 0));
    BitBlt(shadow, 0, 0, Width, Height, mask, 0, 0, SRCPAINT);
    BitBlt(backdrop, 0, 0, Width, Height, shadow, 0, 0, SRCAND);
    DrawBalloonSilhouette(backdrop, 0, RGB(255, 255, 128), ResolveColor(SystemColorValue(COLOR_WINDOWFRAME)));
    HFONT oldFont = SelectObject(backdrop, font);
    SetBkMode(backdrop, TRANSPARENT);
    RECT text{25, 10, 182, 43};
    DrawText(backdrop, "Balloon hints & their dithered shadow, drawn with raster operations.", -1, &text,
             DT_NOPREFIX | DT_WORDBREAK);
    SelectObject(backdrop, oldFont);
    BitBlt(dc, left, top, Width, Height, backdrop, 0, 0, SRCCOPY);
    HDC dcs[3] = {backdrop, shadow, mask};
    for (int i = 0; i < 3; ++i) {
        SelectObject(dcs[i], olds[i]);
        DeleteDC(dcs[i]);
        DeleteObject(bitmaps[i]);
    }
    DeleteObject(pattern);
    DeleteObject(checkerboard);
}

void DrawBackdropStripes(HDC dc, int left, int top, int width, int height)
{
    for (int x = 0; x < width; x += 10) {
        const RECT stripe{left + x, top, left + x + 10, top + height};
        const PALETTEENTRY& entry = DefaultPalette()[static_cast<std::size_t>(12 + (x / 10) % 8)];
        Fill(dc, stripe, PaletteColor(entry));
    }
}

void DrawTextSamples(HDC dc, HFONT sansSerif, HFONT sansSerifBold, HFONT arial, HFONT arialBold, int left, int top)
{
    Label(dc, left, top, "Text");
    struct Sample {
        HFONT font;
        const char* text;
    };
    const Sample samples[] = {
        {sansSerif, "MS Sans Serif 8 pt: The quick brown fox jumps. 0123456789 \x80 \xE9"},
        {sansSerifBold, "MS Sans Serif 8 pt bold: Program Manager"},
        {arial, "Arial 13 px: Enable warning beep, DOS Screen Lines"},
        {arialBold, "Arial 13 px bold: Help Text Settings"},
    };
    int y = top + 20;
    for (const Sample& sample : samples) {
        HFONT old = SelectObject(dc, sample.font);
        TextOut(dc, left, y, sample.text, -1);
        TEXTMETRIC metrics;
        GetTextMetrics(dc, &metrics);
        y += metrics.tmHeight + 2;
        SelectObject(dc, old);
    }
    HFONT old = SelectObject(dc, sansSerif);
    RECT box{left, y + 4, left + 150, y + 60};
    FrameRect(dc, &box, GetStockBrush(GRAY_BRUSH));
    InflateRect(&box, -2, -2);
    DrawText(dc, "Word breaking: this sentence wraps inside its box. &Hints underlines H.", -1, &box,
             DT_WORDBREAK | DT_CENTER);
    SelectObject(dc, old);
}

void DrawSwatches(HDC dc, HFONT font, int left, int top)
{
    HFONT old = SelectObject(dc, font);
    Label(dc, left, top, "System colours 0-20");
    for (int index = 0; index < SystemColorCount; ++index) {
        const RECT swatch{left + index * 14, top + 16, left + index * 14 + 12, top + 36};
        Fill(dc, swatch, GetSysColor(index));
        FrameRect(dc, &swatch, GetStockBrush(BLACK_BRUSH));
    }
    Label(dc, left, top + 44, "Default palette 0-19");
    for (int index = 0; index < DefaultPaletteSize; ++index) {
        const RECT swatch{left + index * 14, top + 60, left + index * 14 + 12, top + 80};
        Fill(dc, swatch, PaletteColor(DefaultPalette()[static_cast<std::size_t>(index)]));
        FrameRect(dc, &swatch, GetStockBrush(BLACK_BRUSH));
    }
    SelectObject(dc, old);
}

void Compose(HDC dc)
{
    const RECT all{0, 0, PictureWidth, PictureHeight};
    Fill(dc, all, GetSysColor(COLOR_BTNFACE));
    HFONT sansSerif = MakeFont("MS Sans Serif", HeightFromPoints(8), FW_NORMAL);
    HFONT sansSerifBold = MakeFont("MS Sans Serif", HeightFromPoints(8), FW_BOLD);
    HFONT arial = MakeFont("Arial", -13, FW_NORMAL);
    HFONT arialBold = MakeFont("Arial", -13, FW_BOLD);
    HFONT old = SelectObject(dc, sansSerif);
    DrawShapes(dc, 20, 20);
    Label(dc, 330, 20, "Balloon with dithered shadow");
    DrawBackdropStripes(dc, 330, 40, 220, 100);
    DrawShadowed(dc, sansSerif, 340, 50);
    DrawTextSamples(dc, sansSerif, sansSerifBold, arial, arialBold, 20, 160);
    DrawSwatches(dc, sansSerif, 20, 360);
    SelectObject(dc, old);
    for (HFONT font : {sansSerif, sansSerifBold, arial, arialBold})
        DeleteObject(font);
}

// Accepts --output PATH, --output=PATH and --help; anything else is an error.
bool ParseArguments(int argc, char** argv, std::filesystem::path& output)
{
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::puts("usage: velmora [--output PATH]\n"
                      "Draws a test picture of the graphics layer into PATH (default velmora-test-picture.png).");
            std::exit(0);
        }
        if (argument == "--output" && i + 1 < argc) {
            output = argv[++i];
        } else if (argument.rfind("--output=", 0) == 0 && argument.size() > 9) {
            output = argument.substr(9);
        } else {
            std::fprintf(stderr, "velmora: unknown or incomplete option \"%s\" (try --help)\n", argument.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int RunTestPicture(int argc, char** argv)
{
    std::filesystem::path output = DefaultOutput;
    if (!ParseArguments(argc, argv, output))
        return 2;
    try {
        HBITMAP picture = CreateBitmap(PictureWidth, PictureHeight, 1, 32, nullptr);
        HDC dc = CreateCompatibleDC(HDC{});
        HBITMAP old = SelectObject(dc, picture);
        Compose(dc);
        SelectObject(dc, old);
        DeleteDC(dc);
        WritePng(*GetBitmapObject(picture), output);
        DeleteObject(picture);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora: %s\n", error.what());
        return 1;
    }
    std::printf("velmora: the session is not built yet; a test picture of the graphics layer is in %s\n",
                std::filesystem::absolute(output).c_str());
    return 0;
}

} // namespace velmora
