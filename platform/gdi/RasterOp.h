// Ternary raster operations: each result bit is looked up in the operation's truth-table
// byte, at index pattern * 4 + source * 2 + destination, for every bit of the three
// inputs. Rows are combined by kernels generated from that byte.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/kernel/WinTypes.h"

#include <cstdint>

namespace velmora {

using RopTable = std::uint8_t;

constexpr RopTable RopTableOf(win::DWORD rop)
{
    return static_cast<RopTable>(rop >> 16 & 0xFF);
}

constexpr bool RopUsesPattern(RopTable table)
{
    return (table >> 4) != (table & 0x0F);
}
constexpr bool RopUsesSource(RopTable table)
{
    return (table >> 2 & 0x33) != (table & 0x33);
}
constexpr bool RopUsesDestination(RopTable table)
{
    return (table >> 1 & 0x55) != (table & 0x55);
}

// The ternary operation that a binary one (R2_BLACK .. R2_WHITE, pen or brush against
// the destination) amounts to, with the pen or brush as the pattern. Codes outside the
// range act as R2_COPYPEN.
constexpr RopTable RopTableOfRop2(int rop2)
{
    const int binary = rop2 >= 1 && rop2 <= 16 ? rop2 - 1 : 12;
    RopTable table = 0;
    for (int index = 0; index < 8; ++index) {
        const int pattern = index >> 2 & 1;
        const int destination = index & 1;
        if (binary >> (pattern * 2 + destination) & 1)
            table = static_cast<RopTable>(table | 1 << index);
    }
    return table;
}

// Combines n pixels: destination[i] = f(pattern[i], source[i], destination[i]). Source
// and pattern may be null when the operation does not use them.
using RopRowKernel = void (*)(Pixel* destination, const Pixel* source, const Pixel* pattern, int n);

RopRowKernel RopRowKernelOf(RopTable table);

// One pixel, for callers that combine single points.
Pixel ApplyRop(RopTable table, Pixel pattern, Pixel source, Pixel destination);

} // namespace velmora
