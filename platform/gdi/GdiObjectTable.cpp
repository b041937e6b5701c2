// Handle numbering and the stock objects.
#include "platform/gdi/GdiObjectTable.h"

#include <cstring>

namespace velmora {

namespace {

// One entry for each 16-bit value, so a handle indexes entries_ directly and needs no range check.
constexpr std::size_t HandleCount = 0x10000;
// Handles below this are never handed out: a window class names its background either as
// a brush or as a system colour + 1 (1 to 21), and the two must not be confused.
constexpr std::size_t FirstHandle = 0x100;

win::LOGFONT FontRequest(const char* face, int height, int weight)
{
    win::LOGFONT font;
    font.lfHeight = height;
    font.lfWeight = weight;
    // Stops one short of the array, so a long name is cut and the last byte is left for the NUL.
    std::strncpy(font.lfFaceName, face, win::LF_FACESIZE - 1);
    return font;
}

} // namespace

GdiObjectTable& GdiObjectTable::Session()
{
    static GdiObjectTable table;
    return table;
}

GdiObjectTable::GdiObjectTable() : entries_(HandleCount), nextFree_(FirstHandle)
{
    MakeStockObjects();
}

// These are the table's first entries, so their handles start at 0x100: WHITE_BRUSH gets 0x100,
// BLACK_PEN 0x107, SYSTEM_FONT 0x10A and the stock bitmap 0x10B. The first object added afterwards
// gets 0x10C.
void GdiObjectTable::MakeStockObjects()
{
    // An index that nothing below fills stays 0, which Stock passes on as "no such object".
    stock_.assign(win::DEVICE_DEFAULT_FONT + 1, 0);
    auto add = [&](int index, ObjectKind kind, std::shared_ptr<void> object) {
        stock_[static_cast<std::size_t>(index)] = AddEntry(kind, std::move(object), true);
    };
    add(win::WHITE_BRUSH, ObjectKind::Brush, std::make_shared<Brush>(Brush::Solid(win::RGB(255, 255, 255))));
    add(win::LTGRAY_BRUSH, ObjectKind::Brush, std::make_shared<Brush>(Brush::Solid(win::RGB(192, 192, 192))));
    add(win::GRAY_BRUSH, ObjectKind::Brush, std::make_shared<Brush>(Brush::Solid(win::RGB(128, 128, 128))));
    add(win::DKGRAY_BRUSH, ObjectKind::Brush, std::make_shared<Brush>(Brush::Solid(win::RGB(64, 64, 64))));
    add(win::BLACK_BRUSH, ObjectKind::Brush, std::make_shared<Brush>(Brush::Solid(win::RGB(0, 0, 0))));
    add(win::NULL_BRUSH, ObjectKind::Brush, std::make_shared<Brush>(Brush::Hollow()));
    add(win::WHITE_PEN, ObjectKind::Pen, std::make_shared<Pen>(win::PS_SOLID, 1, win::RGB(255, 255, 255)));
    add(win::BLACK_PEN, ObjectKind::Pen, std::make_shared<Pen>(win::PS_SOLID, 1, win::RGB(0, 0, 0)));
    add(win::NULL_PEN, ObjectKind::Pen, std::make_shared<Pen>(win::PS_NULL, 1, 0));
    add(win::ANSI_VAR_FONT, ObjectKind::Font,
        std::make_shared<LogicalFont>(FontRequest("MS Sans Serif", HeightFromPoints(8), win::FW_NORMAL)));
    // A positive height such as 16 is that of the whole character cell, while the negative one
    // above is that of the characters without internal leading.
    add(win::SYSTEM_FONT, ObjectKind::Font, std::make_shared<LogicalFont>(FontRequest("System", 16, win::FW_BOLD)));
    // One handle serves both indexes. This must follow the line above, or it would copy 0.
    stock_[win::DEVICE_DEFAULT_FONT] = stock_[win::SYSTEM_FONT];
    // The bitmap has no GetStockObject index, hence its own member. MarkSelected passes over stock
    // entries, so many DCs can have it selected at once.
    stockBitmap_ = AddEntry(ObjectKind::Bitmap, std::make_shared<Bitmap>(1, 1), true);

    // The lookups need the stock handles made above; any earlier they would give null objects.
    defaults_.pen = GetSelected<Pen>(stock_[win::BLACK_PEN]);
    defaults_.brush = GetSelected<Brush>(stock_[win::WHITE_BRUSH]);
    defaults_.font = GetSelected<LogicalFont>(stock_[win::SYSTEM_FONT]);
}

std::uint16_t GdiObjectTable::AddEntry(ObjectKind kind, std::shared_ptr<void> object, bool stock)
{
    // Handles are handed out round the table, so a handle just freed is not reused at
    // once and a stale handle is likely to fail rather than hit a new object.
    for (std::size_t tried = FirstHandle; tried < HandleCount; ++tried) {
        const std::size_t index = nextFree_;
        // Moves on before the slot is tested, so an occupied one is not tried twice; 0xFFFF is
        // followed by 0x100. The loop makes 65,280 tries, one for each usable slot, before it
        // gives up with 0.
        nextFree_ = nextFree_ + 1 < HandleCount ? nextFree_ + 1 : FirstHandle;
        Entry& entry = entries_[index];
        if (entry.kind != ObjectKind::None)
            continue;
        entry = Entry{kind, stock, 0, std::move(object)};
        return static_cast<std::uint16_t>(index);
    }
    return 0;
}

const GdiObjectTable::Entry* GdiObjectTable::Find(std::uint16_t handle) const
{
    if (handle == 0 || entries_[handle].kind == ObjectKind::None)
        return nullptr;
    return &entries_[handle];
}

GdiObjectTable::Entry* GdiObjectTable::Find(std::uint16_t handle)
{
    if (handle == 0 || entries_[handle].kind == ObjectKind::None)
        return nullptr;
    return &entries_[handle];
}

ObjectKind GdiObjectTable::KindOfHandle(std::uint16_t handle) const
{
    const Entry* entry = Find(handle);
    return entry ? entry->kind : ObjectKind::None;
}

bool GdiObjectTable::IsStock(std::uint16_t handle) const
{
    const Entry* entry = Find(handle);
    return entry && entry->stock;
}

// Clears the entry and drops the table's reference; an object still shared elsewhere lives on.
// selectedInto is not looked at, so refusing to delete a selected bitmap is up to the caller.
bool GdiObjectTable::Remove(std::uint16_t handle)
{
    Entry* entry = Find(handle);
    if (!entry || entry->stock)
        return false;
    *entry = Entry{};
    return true;
}

std::uint16_t GdiObjectTable::SelectedInto(std::uint16_t bitmap) const
{
    const Entry* entry = Find(bitmap);
    return entry ? entry->selectedInto : 0;
}

// A `dc` of 0 clears the mark again, as 0 is never a valid handle.
void GdiObjectTable::MarkSelected(std::uint16_t bitmap, std::uint16_t dc)
{
    Entry* entry = Find(bitmap);
    if (entry && !entry->stock)
        entry->selectedInto = dc;
}

std::uint16_t GdiObjectTable::Stock(int index) const
{
    // The negative test comes first because the cast would turn such an index into a huge one.
    if (index < 0 || static_cast<std::size_t>(index) >= stock_.size())
        return 0;
    return stock_[static_cast<std::size_t>(index)];
}

} // namespace velmora
