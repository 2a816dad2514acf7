// The library's helpers keep their own arithmetic: the clamp lets the low
// bound win when the bounds cross, rounding takes halves to even, MulDiv
// rounds half away from zero and answers -1 for a zero divisor.
#include "media/mm_resources.h"
#include "media/mm_utils.h"

#include <gtest/gtest.h>

using namespace orv::media;

TEST(MMUtils, ClampLetsTheLowBoundWinWhenTheBoundsCross)
{
    // When the bounds cross, a value below the low bound gives the low bound and any other value
    // gives the smaller of itself and the high bound: 5 in 10..0 is below 10, so 10, while 15 in
    // 10..0 is not, so min(15, 0) = 0.
    struct { int64_t v, lo, hi, want; } cases[] = {
        {5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10},
        {5, 10, 0, 10},  // below the low bound: low
        {15, 10, 0, 0},  // not below it: the smaller of value and high
    };
    for (const auto& c : cases)
        EXPECT_EQ(Clamp(c.v, c.lo, c.hi), c.want) << c.v << " in " << c.lo << ".." << c.hi;
    // ClampEitherOrder takes the bounds in either order, so 15 with 10 and 0 lands in 0..10 as 10
    // and -3 as 0.
    EXPECT_EQ(ClampEitherOrder(15, 10, 0), 10);
    EXPECT_EQ(ClampEitherOrder(-3, 10, 0), 0);
    // InRange includes both ends, but crossed bounds hold nothing, while InRangeEitherOrder orders
    // them first.
    EXPECT_TRUE(InRange(10, 0, 10));
    EXPECT_FALSE(InRange(5, 10, 0));
    EXPECT_TRUE(InRangeEitherOrder(5, 10, 0));
    EXPECT_FALSE(InRangeEitherOrder(11, 10, 0));
    EXPECT_EQ(Min(3, -4), -4);
    EXPECT_EQ(Max(3, -4), 3);
}

TEST(MMUtils, RoundingAndMulDiv)
{
    // Exact halves go to the even neighbour (0.5 to 0, 2.5 to 2, 94.5 to 94, -1.5 to -2), and
    // other fractions round to the nearest (16.67 to 17, 2.4999 to 2).
    struct { double v; int64_t want; } rounds[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {94.5, 94}, {16.67, 17}, {2.4999, 2},
    };
    for (const auto& r : rounds)
        EXPECT_EQ(RoundHalfEven(r.v), r.want) << r.v;

    // Halves round away from zero, so 3 * 1 / 2 = 1.5 gives 2 and -1.5 gives -2. A 64-bit product
    // of 0x40000000 * 4 is 2^32, and 2^32 / 2 = 2^31 overflows int32 and answers -1, while 2^32 /
    // 8 = 2^29 fits.
    struct { int32_t a, b, c, want; } muls[] = {
        {10, 10, 4, 25}, {3, 1, 2, 2}, {-3, 1, 2, -2}, {1, 1, 3, 0}, {2, 1, 3, 1},
        {5, 7, 0, -1},                         // no divisor
        {0x40000000, 4, 2, -1},                // the result does not fit
        {0x40000000, 4, 8, 0x20000000},        // the product does, in 64 bits
    };
    for (const auto& m : muls)
        EXPECT_EQ(MulDiv(m.a, m.b, m.c), m.want) << m.a << "*" << m.b << "/" << m.c;
}

TEST(MMUtils, LogarithmAndPower)
{
    EXPECT_NEAR(static_cast<double>(Log10(1000.0L)), 3.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(Log10(0.1L)), -1.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(Power(2.0L, 10.0L)), 1024.0, 1e-9);
    // Ten to the power -0.996 is about 0.10093, checked to five places after the conversion to
    // double.
    EXPECT_NEAR(static_cast<double>(Power(10.0L, -0.996L)), 0.10093, 1e-5);
}

TEST(MMUtils, SmallHelpers)
{
    int16_t a = 1, b = 2;
    Swap16(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    int32_t x = 7, y = -7;
    Swap32(x, y);
    EXPECT_EQ(x, -7);
    AddTo(x, 10);
    EXPECT_EQ(x, 3);
    // AddTo wraps instead of saturating, so INT32_MAX + 1 becomes INT32_MIN.
    int32_t top = INT32_MAX;
    AddTo(top, 1);
    EXPECT_EQ(top, INT32_MIN);

    unsigned char buf[12] = {};
    FillBytes(buf, 3, 0xAB);
    EXPECT_EQ(buf[2], 0xAB);
    EXPECT_EQ(buf[3], 0);
    // Two 32-bit words fill bytes 4..11 with the low byte first, so byte 4 holds 0x04 and byte 11
    // holds 0x01.
    FillLongs(buf + 4, 2, 0x01020304u);
    EXPECT_EQ(buf[4], 0x04); // little-endian words
    EXPECT_EQ(buf[11], 0x01);
    // Bytes 0..3 (AB AB AB 00) are copied to 1..4 despite the overlap, so bytes 1..3 end as AB and
    // byte 4 as 00.
    MoveBytes(buf, buf + 1, 4); // overlapping
    EXPECT_EQ(buf[1], 0xAB);
    EXPECT_EQ(buf[3], 0xAB);
    EXPECT_EQ(buf[4], 0x00);
    EXPECT_TRUE(CompareBytes(buf + 1, buf, 3));
    EXPECT_FALSE(CompareBytes(buf, buf + 4, 4));
}

TEST(MMUtils, PathSeparatorHelper)
{
    // Adding appends one separator only when none ends the path, and "" becomes "/". Removing
    // strips exactly one, so "/data//" keeps one, and a backslash counts as a separator too.
    struct { const char* path; bool add; const char* want; } cases[] = {
        {"/data", true, "/data/"}, {"/data/", true, "/data/"}, {"", true, "/"},
        {"/data/", false, "/data"}, {"/data", false, "/data"}, {"/data//", false, "/data/"},
        {"C:\\data\\", true, "C:\\data\\"}, {"C:\\data\\", false, "C:\\data"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPath(c.path, c.add), c.want) << c.path << " " << c.add;
}

TEST(MMUtils, ZeroFilledBlocks)
{
    void* block = GlobalAllocMem(64);
    ASSERT_NE(block, nullptr);
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    GlobalFreeMem(block);
    // GlobalFreeMem takes the pointer by reference and leaves it null.
    EXPECT_EQ(block, nullptr);
}

TEST(MMResources, StringsAndCursorsByNumber)
{
    EXPECT_EQ(LoadResourceString(28010), "Open AVI File");
    EXPECT_EQ(LoadLibraryString(kStrSaveAVIFile), "Save AVI File");
    EXPECT_EQ(LoadLibraryString(13), "AVI-Files(*.avi)|*.avi|Wave-Files(*.wav)|*.wav");
    // A number with no string behind it yields an empty string.
    EXPECT_EQ(LoadLibraryString(12), "");
    EXPECT_EQ(LibraryCursorShape(kCursorHand), Qt::PointingHandCursor);
}
