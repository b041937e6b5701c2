// The word-packing helpers carry coordinates and identifiers through message parameters.
#include "platform/kernel/WinTypes.h"

#include <gtest/gtest.h>

using namespace win;

TEST(WinTypes, PacksAndSplitsWords)
{
    EXPECT_EQ(MAKELONG(0x1234, 0xABCD), 0xABCD1234u);
    EXPECT_EQ(LOWORD(0xABCD1234u), 0x1234);
    EXPECT_EQ(HIWORD(0xABCD1234u), 0xABCD);
    // A negative client coordinate survives the trip as its 16-bit two's complement.
    LPARAM packed = MAKELPARAM(static_cast<WORD>(-5), 7);
    EXPECT_EQ(static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(packed))), -5);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(packed)), 7);
}
