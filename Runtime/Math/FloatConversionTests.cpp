#include "Runtime/Math/FloatConversion.h"

#include <gtest/gtest.h>

#include <Imath/half.h>

#include <cstring>
#include <limits>

static float FromBits(uint32_t b)
{
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

TEST(FloatToHalf, TruncatingTable)
{
    struct Case
    {
        float in;
        uint16_t out;
    } cases[] = {
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {65520.0f, 0x7BFF}, // truncated, not rounded to infinity
        {65504.0f, 0x7BFF},
        {65536.0f, 0x7C00},
        {1e10f, 0x7C00},
        {1e-8f, 0x0000},
        {-1e-8f, 0x8000},
        {-0.0f, 0x8000},
        {0.0f, 0x0000},
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
        {FromBits(0x7F800001), 0x7C00}, // NaN with the top ten mantissa bits clear
        {FromBits(0x7FC00000), 0x7E00},
        {5.9604645e-8f, 0x0001}, // smallest half subnormal
        {6.1035156e-5f, 0x0400}, // smallest half normal
        {1.0009765625f, 0x3C01},
        {1.00146484375f, 0x3C01}, // halfway case truncates
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToHalf(c.in), c.out) << c.in;
}

TEST(FloatToHalf, ArrayFormMatchesSingleForm)
{
    const float src[] = {0.5f, -3.25f, 1e-6f, 70000.0f, 0.1f};
    uint16_t dst[5];
    FloatToHalfConverter fresh{};
    fresh.Convert(5, src, dst);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dst[i], FloatToHalf(src[i]));
}

// Every finite half widened to float and converted back must come out as the
// same bits; this ties the tables to the binary16 layout Imath implements.
TEST(FloatToHalf, RoundTripsEveryFiniteHalf)
{
    for (uint32_t bits = 0; bits < 0x10000; ++bits)
    {
        if ((bits & 0x7C00) == 0x7C00)
            continue;
        float f = HalfToFloat(static_cast<uint16_t>(bits));
        Imath::half h;
        h.setBits(static_cast<uint16_t>(bits));
        ASSERT_EQ(f, static_cast<float>(h));
        ASSERT_EQ(FloatToHalf(f), bits) << bits;
    }
}
