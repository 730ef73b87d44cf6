/*
 * Checks the text forms of LudraGUID and Hash128, the fixed bits and distinctness of new GUIDs,
 * and the ordering and reset of hashes.
 */
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/Hash128.h"

#include <gtest/gtest.h>

#include <set>

TEST(GUIDTest, TextFormWritesEachWordLowestDigitFirst)
{
    const LudraGUID guid(0x12345678u, 0x0u, 0xFFFFFFFFu, 0xABCDEF01u);
    EXPECT_EQ(GUIDToString(guid), "8765432100000000ffffffff10fedcba");

    char raw[33];
    // A marker just past the 32 characters shows any write beyond them.
    raw[32] = '#';
    GUIDToString(guid, raw);
    EXPECT_EQ(raw[32], '#');  // no terminator written
    EXPECT_EQ(std::string(raw, 8), "87654321");
}

TEST(GUIDTest, InitGivesDistinctVersion4Guids)
{
    // The set drops duplicates, so a repeated GUID would leave fewer than 64 entries.
    std::set<LudraGUID> seen;
    for (int i = 0; i < 64; ++i)
    {
        LudraGUID guid;
        EXPECT_FALSE(guid.IsValid());
        guid.Init();
        EXPECT_TRUE(guid.IsValid());
        // Init copies the UUID bytes in memory order, so bytes 6 and 8 are found here whatever the
        // machine's byte order.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(guid.data);
        EXPECT_EQ(bytes[6] >> 4, 4);
        EXPECT_EQ(bytes[8] & 0xC0, 0x80);
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST(Hash128Test, TextFormIsBytesInMemoryOrder)
{
    Hash128 hash;
    EXPECT_EQ(Hash128ToString(hash), "00000000000000000000000000000000");
    EXPECT_FALSE(hash.IsValid());
    for (int i = 0; i < 16; ++i)
        hash.bytes[i] = static_cast<uint8_t>(i * 17);
    EXPECT_EQ(Hash128ToString(hash), "00112233445566778899aabbccddeeff");
    Hash128 other = hash;
    EXPECT_EQ(other, hash);
    // Only the last byte differs, 0 against 0xff, so the comparison has to reach it.
    other.bytes[15] = 0;
    EXPECT_LT(other, hash);
    hash.Reset();
    EXPECT_FALSE(hash.IsValid());
}
