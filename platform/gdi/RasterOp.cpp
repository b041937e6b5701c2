// Row kernels for all 256 ternary raster operations, each derived at compile time from
// its truth-table byte: the byte is split by the pattern bit into two functions of
// source and destination, each written as the simplest bitwise expression of its four
// table bits, and the two are joined by the pattern. The compiler thus sees SRCAND as
// s & d and PATCOPY as p without any table of special cases.
#include "platform/gdi/RasterOp.h"

#include <array>
#include <utility>

namespace velmora {

namespace {

// A function of source s and destination d given by four table bits, bit (s * 2 + d).
template <unsigned Table>
constexpr Pixel Binary(Pixel s, Pixel d)
{
    static_assert(Table < 16);
    if constexpr (Table == 0x0)
        return 0;
    else if constexpr (Table == 0x1)
        return ~(s | d);
    else if constexpr (Table == 0x2)
        return ~s & d;
    else if constexpr (Table == 0x3)
        return ~s;
    else if constexpr (Table == 0x4)
        return s & ~d;
    else if constexpr (Table == 0x5)
        return ~d;
    else if constexpr (Table == 0x6)
        return s ^ d;
    else if constexpr (Table == 0x7)
        return ~(s & d);
    else if constexpr (Table == 0x8)
        return s & d;
    else if constexpr (Table == 0x9)
        return ~(s ^ d);
    else if constexpr (Table == 0xA)
        return d;
    else if constexpr (Table == 0xB)
        return ~s | d;
    else if constexpr (Table == 0xC)
        return s;
    else if constexpr (Table == 0xD)
        return s | ~d;
    else if constexpr (Table == 0xE)
        return s | d;
    else
        return ~Pixel{0};
}

template <RopTable Table>
constexpr Pixel Ternary(Pixel p, Pixel s, Pixel d)
{
    constexpr unsigned withoutPattern = Table & 0x0F;
    constexpr unsigned withPattern = Table >> 4;
    if constexpr (withoutPattern == withPattern)
        return Binary<withoutPattern>(s, d);
    else if constexpr (withoutPattern == 0)
        return p & Binary<withPattern>(s, d);
    else if constexpr (withPattern == 0)
        return ~p & Binary<withoutPattern>(s, d);
    else if constexpr (withPattern == 0xF)
        return p | Binary<withoutPattern>(s, d);
    else if constexpr (withoutPattern == 0xF)
        return ~p | Binary<withPattern>(s, d);
    else if constexpr ((withoutPattern ^ withPattern) == 0xF)
        return p ^ Binary<withoutPattern>(s, d);
    else
        return (p & Binary<withPattern>(s, d)) | (~p & Binary<withoutPattern>(s, d));
}

// Pixels keep their unused top byte zero; only operations that turn three zero bits
// into a one would set it.
constexpr Pixel ColorBits = 0x00FFFFFF;

// The inputs never overlap the destination (an overlapping copy reads from a snapshot),
// which lets the compiler work on several pixels at once.
template <RopTable Table>
void Kernel(Pixel* __restrict destination, const Pixel* __restrict source, const Pixel* __restrict pattern, int n)
{
    constexpr bool usesPattern = RopUsesPattern(Table);
    constexpr bool usesSource = RopUsesSource(Table);
    constexpr bool usesDestination = RopUsesDestination(Table);
    constexpr bool needsMask = (Table & 1) != 0;
    for (int i = 0; i < n; ++i) {
        const Pixel p = usesPattern ? pattern[i] : 0;
        const Pixel s = usesSource ? source[i] : 0;
        const Pixel d = usesDestination ? destination[i] : 0;
        const Pixel result = Ternary<Table>(p, s, d);
        destination[i] = needsMask ? result & ColorBits : result;
    }
}

template <std::size_t... Tables>
constexpr std::array<RopRowKernel, 256> MakeKernels(std::index_sequence<Tables...>)
{
    return {&Kernel<static_cast<RopTable>(Tables)>...};
}

constexpr std::array<RopRowKernel, 256> Kernels = MakeKernels(std::make_index_sequence<256>{});

} // namespace

RopRowKernel RopRowKernelOf(RopTable table)
{
    return Kernels[table];
}

Pixel ApplyRop(RopTable table, Pixel pattern, Pixel source, Pixel destination)
{
    Pixel result = destination;
    Kernels[table](&result, &source, &pattern, 1);
    return result;
}

} // namespace velmora
