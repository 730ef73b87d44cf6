#include "Runtime/Utilities/CRC.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CRCTest, StandardCrc32)
{
    struct Case
    {
        const char* text;
        uint32_t expected;
    };
    const Case cases[] = {
        {"abc", 0x352441C2u},
        {"", 0x00000000u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRCDone(CRCFeed(CRCBegin(), c.text, std::strlen(c.text))), c.expected) << c.text;

    // Feeding in pieces gives the same value.
    uint32_t crc = CRCBegin();
    crc = CRCFeed(crc, "1234", 4);
    crc = CRCFeed(crc, "56789", 5);
    EXPECT_EQ(CRCDone(crc), 0xCBF43926u);
}

// Eight bytes fold in at a time: every length and starting offset around the
// folds must give what one byte at a time gives.
TEST(CRCTest, AnyLengthAndOffsetMatchesByteAtATime)
{
    uint8_t bytes[64];
    uint32_t seed = 12345;
    for (uint8_t& b : bytes)
    {
        seed = seed * 1103515245u + 12345u;
        b = uint8_t(seed >> 16);
    }
    const auto oneByteAtATime = [&](const uint8_t* p, size_t length) {
        uint32_t crc = CRCBegin();
        for (size_t i = 0; i < length; ++i)
            crc = CRCFeed(crc, p + i, 1);
        return crc;
    };
    for (size_t offset = 0; offset < 8; ++offset)
        for (size_t length = 0; length + offset <= sizeof(bytes); ++length)
            ASSERT_EQ(CRCFeed(CRCBegin(), bytes + offset, length), oneByteAtATime(bytes + offset, length))
                << "offset " << offset << " length " << length;
}
