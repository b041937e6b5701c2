// BitBlt and PatBlt against the truth-table rule for every ternary raster operation,
// on random bitmaps, and the codes the balloon painting and the toolkit use by name.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "tests/platform/gdi/Canvas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>

namespace velmora::test {
namespace {

using namespace win;

// Blits are compared with a slow model that works out each result bit from a truth table. The
// fixture fills a source, a starting destination and an 8 x 8 brush tile with random pixels; Check
// copies the start into the target, runs one operation and compares the whole target. Two tests
// walk through the 256 tables by number, and a parameterised one sends named codes through the
// same Check with a hand-written expression for each.
constexpr int Width = 13;
constexpr int Height = 11;
constexpr Pixel ColorBits = 0x00FFFFFF;

// Bit by bit: result bit = bit (pattern * 4 + source * 2 + destination) of the table.
Pixel Reference(unsigned table, Pixel pattern, Pixel source, Pixel destination)
{
    Pixel result = 0;
    for (int bit = 0; bit < 24; ++bit) {
        // The three bits form an index from 0 to 7. For SRCCOPY the table is 0xCC, with bits 2, 3,
        // 6 and 7 set: exactly the indexes whose source bit is 1.
        const unsigned index = (pattern >> bit & 1) * 4 + (source >> bit & 1) * 2 + (destination >> bit & 1);
        result |= static_cast<Pixel>(table >> index & 1) << bit;
    }
    return result;
}

bool UsesSource(unsigned table)
{
    for (unsigned index = 0; index < 8; ++index) {
        // index ^ 2 flips only the source bit, so a table depends on the source when some such
        // pair differs. 0xCC differs at 0 and 2; 0xF0 has equal bits in all pairs and reads the
        // pattern alone.
        if ((table >> index & 1) != (table >> (index ^ 2) & 1))
            return true;
    }
    return false;
}

void Randomize(Bitmap& bitmap, std::mt19937& random)
{
    for (Pixel& pixel : bitmap.Pixels())
        pixel = random() & ColorBits;
}

class RasterOpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const unsigned seed = std::random_device{}();
        // Printed so that a failing run can be repeated with the same pixels.
        std::printf("raster operation seed %u\n", seed);
        random_.seed(seed);
        Randomize(source_.Pixels(), random_);
        Randomize(destination_.Pixels(), random_);
        Randomize(tile_.Pixels(), random_);
        brush_ = CreatePatternBrush(tile_.Handle());
        oldBrush_ = SelectObject(target_.Dc(), brush_);
    }

    void TearDown() override
    {
        // The old brush goes back first, so the DC does not hold the pattern brush when it is
        // deleted.
        SelectObject(target_.Dc(), oldBrush_);
        DeleteObject(brush_);
    }

    // Runs one operation on a fresh copy of the destination and checks every pixel of
    // the covered block (at dx, dy from source sx, sy) and that nothing else changed.
    void Check(DWORD rop, bool patBlt, const std::function<Pixel(Pixel, Pixel, Pixel)>& expected)
    {
        // The block covers x 3 to 10 and y 2 to 7, and its source x 1 to 8 and y 4 to 9. Both lie
        // inside 13 x 11, so nothing is clipped, and the four offsets differ so that a mix-up
        // would show.
        constexpr int dx = 3, dy = 2, sx = 1, sy = 4, w = 8, h = 6;
        // The previous operation changed the target, and the result may depend on the old pixels,
        // so each call starts afresh.
        target_.Pixels() = destination_.Pixels();
        // A failed ASSERT returns from Check only, so the caller's loop goes on to the next table.
        if (patBlt)
            ASSERT_TRUE(PatBlt(target_.Dc(), dx, dy, w, h, rop));
        else
            ASSERT_TRUE(BitBlt(target_.Dc(), dx, dy, w, h, source_.Dc(), sx, sy, rop));
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const Pixel before = destination_.Pixels().At(x, y);
                const bool inside = x >= dx && x < dx + w && y >= dy && y < dy + h;
                // The brush tile is anchored at the device origin, not at the block: the first
                // pixel, (3, 2), takes tile pixel (3, 2) but source pixel (1, 4).
                const Pixel want = inside ? expected(tile_.Pixels().At(x % 8, y % 8),
                                                     source_.Pixels().At(x - dx + sx, y - dy + sy), before)
                                          : before;
                ASSERT_EQ(target_.Pixels().At(x, y), want)
                    << "rop " << std::hex << rop << " at (" << std::dec << x << ", " << y << ")";
            }
        }
    }

    std::mt19937 random_;
    Canvas source_{Width, Height};
    Canvas destination_{Width, Height};
    Canvas target_{Width, Height};
    Canvas tile_{8, 8};
    HBRUSH brush_{};
    HBRUSH oldBrush_{};
};

TEST_F(RasterOpTest, EveryCodeOfBitBltFollowsItsTruthTable)
{
    for (unsigned table = 0; table < 256; ++table) {
        // Only bits 16 to 23 are set. The low word stays zero, so the operation must be found from
        // the table number alone.
        Check(table << 16, false, [table](Pixel p, Pixel s, Pixel d) { return Reference(table, p, s, d); });
    }
}

TEST_F(RasterOpTest, EveryCodeWithoutSourceWorksInPatBlt)
{
    for (unsigned table = 0; table < 256; ++table) {
        if (UsesSource(table))
            continue;
        // Zero stands in for the source in the model; any value would do, because these tables
        // give the same result for both source bits.
        Check(table << 16, true, [table](Pixel p, Pixel, Pixel d) { return Reference(table, p, 0, d); });
    }
}

struct NamedRop {
    const char* name;
    DWORD rop;
    Pixel (*expected)(Pixel pattern, Pixel source, Pixel destination);
};

// WithParamInterface adds the parameter without a second Test base, which RasterOpTest already
// brings.
class NamedRopTest : public RasterOpTest, public ::testing::WithParamInterface<NamedRop> {};

TEST_P(NamedRopTest, GivesItsDocumentedResult)
{
    const NamedRop& rop = GetParam();
    // Expressions such as ~d also set the top byte, which holds no colour, so it is masked off
    // before comparing.
    Check(rop.rop, false, [&](Pixel p, Pixel s, Pixel d) { return rop.expected(p, s, d) & ColorBits; });
}

// The hexadecimal codes carry their table in bits 16 to 23: d & p is 1 only at indexes 5 and 7,
// which gives 0xA0. The names become test names, so they must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(
    Codes, NamedRopTest,
    ::testing::Values(NamedRop{"SRCCOPY", SRCCOPY, [](Pixel, Pixel s, Pixel) { return s; }},
                      NamedRop{"SRCAND", 0x008800C6, [](Pixel, Pixel s, Pixel d) { return s & d; }},
                      NamedRop{"SRCPAINT", 0x00EE0086, [](Pixel, Pixel s, Pixel d) { return s | d; }},
                      NamedRop{"DestinationAndPattern", 0x00A000C9, [](Pixel p, Pixel, Pixel d) { return d & p; }},
                      NamedRop{"PATCOPY", PATCOPY, [](Pixel p, Pixel, Pixel) { return p; }},
                      NamedRop{"WHITENESS", WHITENESS, [](Pixel, Pixel, Pixel) { return ColorBits; }},
                      NamedRop{"BLACKNESS", BLACKNESS, [](Pixel, Pixel, Pixel) { return Pixel{0}; }},
                      NamedRop{"SRCINVERT", SRCINVERT, [](Pixel, Pixel s, Pixel d) { return s ^ d; }},
                      NamedRop{"DSTINVERT", DSTINVERT, [](Pixel, Pixel, Pixel d) { return ~d; }},
                      NamedRop{"PATINVERT", PATINVERT, [](Pixel p, Pixel, Pixel d) { return p ^ d; }},
                      NamedRop{"NOTSRCCOPY", NOTSRCCOPY, [](Pixel, Pixel s, Pixel) { return ~s; }},
                      NamedRop{"MERGECOPY", MERGECOPY, [](Pixel p, Pixel s, Pixel) { return p & s; }}),
    [](const ::testing::TestParamInfo<NamedRop>& param) { return std::string(param.param.name); });

} // namespace
} // namespace velmora::test
