// Conversions between the interface's handles and the session's object table, shared by
// the files that implement the Windows graphics functions.
#pragma once

#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <memory>

namespace velmora {

template <typename Handle>
constexpr std::uint16_t HandleValue(Handle handle)
{
    return static_cast<std::uint16_t>(handle);
}

template <typename Handle>
constexpr Handle MakeHandle(std::uint16_t value)
{
    return static_cast<Handle>(value);
}

inline GdiObjectTable& Objects()
{
    return GdiObjectTable::Session();
}

inline std::shared_ptr<DeviceContext> FindDC(win::HDC dc)
{
    return Objects().Get<DeviceContext>(HandleValue(dc));
}

} // namespace velmora
