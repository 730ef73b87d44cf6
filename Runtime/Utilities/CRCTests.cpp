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
