// The session's table of graphics objects: handle numbers for device contexts, bitmaps,
// pens, brushes, fonts and regions, drawn from one numbering, and the stock objects.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/LogicalFont.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Region.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace velmora {

enum class ObjectKind : std::uint8_t { None, DeviceContext, Bitmap, Pen, Brush, Font, Region };

template <typename Object>
constexpr ObjectKind KindOf()
{
    if constexpr (std::is_same_v<Object, DeviceContext>)
        return ObjectKind::DeviceContext;
    else if constexpr (std::is_same_v<Object, Bitmap>)
        return ObjectKind::Bitmap;
    else if constexpr (std::is_same_v<Object, Pen>)
        return ObjectKind::Pen;
    else if constexpr (std::is_same_v<Object, Brush>)
        return ObjectKind::Brush;
    else if constexpr (std::is_same_v<Object, LogicalFont>)
        return ObjectKind::Font;
    else if constexpr (std::is_same_v<Object, Region>)
        return ObjectKind::Region;
    else
        static_assert(sizeof(Object) == 0, "no kind of graphics object");
}

class GdiObjectTable {
public:
    static GdiObjectTable& Session();

    GdiObjectTable();

    // The new object's handle, or 0 when all handles are in use.
    template <typename Object>
    std::uint16_t Add(std::shared_ptr<Object> object)
    {
        return AddEntry(KindOf<Object>(), std::move(object), false);
    }

    // Null for a handle that is free or names an object of another kind.
    template <typename Object>
    std::shared_ptr<Object> Get(std::uint16_t handle) const
    {
        const Entry* entry = Find(handle);
        if (!entry || entry->kind != KindOf<Object>())
            return nullptr;
        return std::static_pointer_cast<Object>(entry->object);
    }

    template <typename Object>
    Selected<Object> GetSelected(std::uint16_t handle) const
    {
        return Selected<Object>{handle, Get<Object>(handle)};
    }

    ObjectKind KindOfHandle(std::uint16_t handle) const;
    bool IsStock(std::uint16_t handle) const;
    bool Remove(std::uint16_t handle);

    // The memory DC a bitmap is selected into (0 for none); stock bitmaps are never
    // marked.
    std::uint16_t SelectedInto(std::uint16_t bitmap) const;
    void MarkSelected(std::uint16_t bitmap, std::uint16_t dc);

    // Stock objects by GetStockObject index; 0 for an index without one.
    std::uint16_t Stock(int index) const;
    std::uint16_t StockBitmap() const { return stockBitmap_; }
    // A new DC's attributes: black pen, white brush, system font, black text on white.
    const DeviceContext::Attributes& DefaultAttributes() const { return defaults_; }

private:
    struct Entry {
        ObjectKind kind = ObjectKind::None;
        bool stock = false;
        std::uint16_t selectedInto = 0;
        std::shared_ptr<void> object;
    };

    std::uint16_t AddEntry(ObjectKind kind, std::shared_ptr<void> object, bool stock);
    const Entry* Find(std::uint16_t handle) const;
    Entry* Find(std::uint16_t handle);
    void MakeStockObjects();

    std::vector<Entry> entries_;
    std::size_t nextFree_;
    std::vector<std::uint16_t> stock_;
    std::uint16_t stockBitmap_ = 0;
    DeviceContext::Attributes defaults_;
};

} // namespace velmora
