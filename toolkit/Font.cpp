// Fonts and canvases.
#include "toolkit/Font.h"

#include "platform/gdi/Gdi.h"

namespace velmora {

// Keeps a font's description and makes the GDI font from it only when Handle is first asked. A
// setter that really changes the name, height or weight releases the old handle, and the next
// Handle call builds a new one, so callers must not keep a handle across such a change. TCanvas
// selects the font into its device context before measuring, since text extents depend on it.
TFont::TFont(std::string_view name, int height, bool bold, win::ColorValue color)
    : name_(name), height_(height), bold_(bold), color_(color)
{
}

TFont::~TFont()
{
    Release();
}

// The handle is not copied: each object deletes its own, and a shared one would be deleted twice.
TFont::TFont(const TFont& other)
    : name_(other.name_), height_(other.height_), bold_(other.bold_), color_(other.color_)
{
}

TFont& TFont::operator=(const TFont& other)
{
    if (this != &other) {
        Release();
        name_ = other.name_;
        height_ = other.height_;
        bold_ = other.bold_;
        color_ = other.color_;
    }
    return *this;
}

int TFont::Size() const
{
    int pixels = height_ < 0 ? -height_ : height_;
    // Rounds to the nearest point at 96 pixels an inch: 13 pixels give 984 / 96 = 10.
    return (pixels * 72 + 48) / 96;
}

void TFont::SetName(std::string_view name)
{
    if (name_ == name)
        return;
    Release();
    name_ = name;
}

void TFont::SetHeight(int height)
{
    if (height_ == height)
        return;
    Release();
    height_ = height;
}

void TFont::SetSize(int points)
{
    // A negative height asks CreateFont for character height, not cell height. 10 points give -996
    // / 72, cut to -13.
    SetHeight(-(points * 96 + 36) / 72);
}

void TFont::SetBold(bool bold)
{
    if (bold_ == bold)
        return;
    Release();
    bold_ = bold;
}

win::HFONT TFont::Handle() const
{
    if (handle_ == win::HFONT{})
        handle_ = win::CreateFont(height_, 0, 0, 0, bold_ ? win::FW_BOLD : win::FW_NORMAL, 0, 0, 0,
                                  win::ANSI_CHARSET, 0, 0, 0, 0, name_.c_str());
    return handle_;
}

void TFont::Release()
{
    if (handle_ != win::HFONT{})
        win::DeleteObject(handle_);
    handle_ = win::HFONT{};
}

void TCanvas::SelectFont() const
{
    win::SelectObject(handle_, font_.Handle());
    win::SetTextColor(handle_, win::ResolveColor(font_.Color()));
}

int TCanvas::TextWidth(std::string_view text) const
{
    SelectFont();
    win::SIZE size{};
    win::GetTextExtentPoint(handle_, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int TCanvas::TextHeight(std::string_view text) const
{
    SelectFont();
    win::SIZE size{};
    win::GetTextExtentPoint(handle_, text.data(), static_cast<int>(text.size()), &size);
    return size.cy;
}

} // namespace velmora
