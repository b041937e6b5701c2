// A font as a control uses it: face, height, bold or not, colour. The graphics font is
// made when first asked for and kept until the font changes; copies, and other fonts of
// the same face, height and weight, share it, so painting with a copy of a control's font
// makes no new graphics font.
#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

namespace velmora {

class SharedFontHandle;

class TFont {
public:
    TFont() = default;
    TFont(std::string_view name, int height, bool bold = false,
          win::ColorValue color = win::SystemColorValue(win::COLOR_WINDOWTEXT));
    ~TFont();
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);

    const std::string& Name() const { return name_; }
    // Pixels: negative is the height of the characters, positive the height of the cell.
    int Height() const { return height_; }
    // Points at the screen's 96 pixels an inch.
    int Size() const;
    bool Bold() const { return bold_; }
    win::ColorValue Color() const { return color_; }

    void SetName(std::string_view name);
    void SetHeight(int height);
    void SetSize(int points);
    void SetBold(bool bold);
    void SetColor(win::ColorValue color) { color_ = color; }

    // The graphics font, valid while this TFont lives unchanged. Throws FontNotFoundError
    // when the face's package is missing.
    win::HFONT Handle() const;

    friend bool operator==(const TFont& a, const TFont& b)
    {
        return a.name_ == b.name_ && a.height_ == b.height_ && a.bold_ == b.bold_ && a.color_ == b.color_;
    }

private:
    void Release();

    std::string name_ = "MS Sans Serif";
    int height_ = -11; // 8 points
    bool bold_ = false;
    win::ColorValue color_ = win::SystemColorValue(win::COLOR_WINDOWTEXT);
    mutable std::shared_ptr<const SharedFontHandle> handle_;
};

// A device context bound to a font and ready for the toolkit's drawing.
class TCanvas {
public:
    TCanvas() = default;
    explicit TCanvas(win::HDC dc) : handle_(dc) {}

    win::HDC Handle() const { return handle_; }
    void SetHandle(win::HDC dc) { handle_ = dc; }
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font) { font_ = font; }

    // Selects the font and its colour into the device context.
    void SelectFont() const;
    int TextWidth(std::string_view text) const;
    int TextHeight(std::string_view text) const;

private:
    win::SIZE TextExtent(std::string_view text) const;

    win::HDC handle_{};
    TFont font_;
};

} // namespace velmora
