// A memory DC on a bitmap of its own, for the graphics tests, and pictures of its pixels
// as text (one character a pixel, one line a row) to compare with expected drawings.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Gdi.h"

#include <map>
#include <string>

namespace velmora::test {

class Canvas {
public:
    Canvas(int width, int height, win::COLORREF background = win::RGB(255, 255, 255));
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    win::HDC Dc() const { return dc_; }
    win::HBITMAP Handle() const { return bitmap_; }
    Bitmap& Pixels() const;

    // Each pixel as the legend's character for its colour, '?' for any other colour.
    std::string Picture(const std::map<win::COLORREF, char>& legend) const;

private:
    win::HDC dc_{};
    win::HBITMAP bitmap_{};
    win::HBITMAP original_{};
};

// Selects a pen and a brush into a DC and deletes them again when it goes.
class Tools {
public:
    Tools(win::HDC dc, win::HPEN pen, win::HBRUSH brush);
    ~Tools();
    Tools(const Tools&) = delete;
    Tools& operator=(const Tools&) = delete;

private:
    win::HDC dc_;
    win::HPEN pen_;
    win::HBRUSH brush_;
    win::HPEN oldPen_;
    win::HBRUSH oldBrush_;
};

// The colours most pictures are drawn in, and their characters in a picture.
inline constexpr win::COLORREF Black = win::RGB(0, 0, 0);
inline constexpr win::COLORREF White = win::RGB(255, 255, 255);
inline constexpr win::COLORREF Red = win::RGB(255, 0, 0);
inline const std::map<win::COLORREF, char> Legend{{Black, '#'}, {White, '.'}, {Red, 'o'}};

// A font by face, height (negative: character height) and weight.
win::HFONT MakeFont(const char* face, int height, int weight = win::FW_NORMAL);

// A canvas with a font selected (and owned), black text on a transparent background.
class TextCanvas : public Canvas {
public:
    TextCanvas(int width, int height, win::HFONT font);
    ~TextCanvas();

    int Extent(const std::string& text) const;
    win::TEXTMETRIC Metrics() const;

private:
    win::HFONT font_;
    win::HFONT old_;
};

// Rows joined with line ends, so that expectations read as pictures.
std::string Rows(std::initializer_list<const char*> rows);

} // namespace velmora::test
