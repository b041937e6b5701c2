// Fonts and canvases.
#include "toolkit/core/Font.h"

#include "platform/gdi/Gdi.h"

#include <map>
#include <tuple>

namespace velmora {

// One graphics font, deleted when the last TFont using it lets go.
class SharedFontHandle {
public:
    explicit SharedFontHandle(win::HFONT handle) : handle_(handle) {}
    ~SharedFontHandle() { win::DeleteObject(handle_); }
    SharedFontHandle(const SharedFontHandle&) = delete;
    SharedFontHandle& operator=(const SharedFontHandle&) = delete;

    win::HFONT Get() const { return handle_; }

private:
    win::HFONT handle_;
};

namespace {

// The graphics fonts in use, by what makes them differ (the colour is the DC's). Entries
// do not keep a font alive, so a font nobody uses is deleted at once and its handle is
// free again.
class FontHandleCache {
public:
    static FontHandleCache& Instance()
    {
        static FontHandleCache cache;
        return cache;
    }

    std::shared_ptr<const SharedFontHandle> Find(const std::string& name, int height, bool bold)
    {
        Key key{name, height, bold};
        if (auto found = fonts_.find(key); found != fonts_.end() && !found->second.expired())
            return found->second.lock();
        auto handle = std::make_shared<const SharedFontHandle>(
            win::CreateFont(height, 0, 0, 0, bold ? win::FW_BOLD : win::FW_NORMAL, 0, 0, 0, win::ANSI_CHARSET, 0, 0, 0,
                            0, name.c_str()));
        ForgetUnused();
        fonts_[std::move(key)] = handle;
        return handle;
    }

private:
    using Key = std::tuple<std::string, int, bool>;

    void ForgetUnused()
    {
        std::erase_if(fonts_, [](const auto& entry) { return entry.second.expired(); });
    }

    std::map<Key, std::weak_ptr<const SharedFontHandle>> fonts_;
};

} // namespace

TFont::TFont(std::string_view name, int height, bool bold, win::ColorValue color)
    : name_(name), height_(height), bold_(bold), color_(color)
{}

TFont::~TFont() = default;

TFont::TFont(const TFont& other) = default;

TFont& TFont::operator=(const TFont& other)
{
    if (this == &other)
        return *this;
    const bool sameFace = name_ == other.name_ && height_ == other.height_ && bold_ == other.bold_;
    // A canvas is given its control's font before every paint: keep the graphics font
    // it already has rather than drop it for the unrealised one of the copy.
    if (!sameFace || other.handle_)
        handle_ = other.handle_;
    name_ = other.name_;
    height_ = other.height_;
    bold_ = other.bold_;
    color_ = other.color_;
    return *this;
}

int TFont::Size() const
{
    int pixels = height_ < 0 ? -height_ : height_;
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
    if (!handle_)
        handle_ = FontHandleCache::Instance().Find(name_, height_, bold_);
    return handle_->Get();
}

void TFont::Release()
{
    handle_.reset();
}

void TCanvas::SelectFont() const
{
    win::SelectObject(handle_, font_.Handle());
    win::SetTextColor(handle_, win::ResolveColor(font_.Color()));
}

win::SIZE TCanvas::TextExtent(std::string_view text) const
{
    SelectFont();
    win::SIZE size{};
    win::GetTextExtentPoint(handle_, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

int TCanvas::TextWidth(std::string_view text) const
{
    return TextExtent(text).cx;
}

int TCanvas::TextHeight(std::string_view text) const
{
    return TextExtent(text).cy;
}

} // namespace velmora
