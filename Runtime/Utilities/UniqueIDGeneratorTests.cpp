/*
 * Pins down the exact handle values, the order of reuse and the handling of invalid destroy calls.
 * The fixture gives each test a new generator and installs a log handler that counts errors in a
 * global, which SetUp therefore has to zero.
 */
#include "Runtime/Utilities/UniqueIDGenerator.h"

#include <gtest/gtest.h>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
int gIdErrorCount = 0;

bool CountErrors(LogType type, const char*, va_list)
{
    if (type == LogType_Error)
        ++gIdErrorCount;
    return false;
}

class UniqueIDGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gIdErrorCount = 0;
        SetLogEntryHandler(CountErrors);
    }
    void TearDown() override { SetLogEntryHandler(nullptr); }

    UniqueIDGenerator generator{kMemUtility};
};
}

TEST_F(UniqueIDGeneratorTest, VersionsChangeOnReuseAndWrapAt256)
{
    const UniqueSmallID first = generator.CreateID();
    EXPECT_EQ(first, 0x01000001u);
    EXPECT_TRUE(generator.Exists(first));
    generator.DestroyID(first);
    EXPECT_FALSE(generator.Exists(first));
    const UniqueSmallID second = generator.CreateID();
    EXPECT_EQ(second, 0x02000001u);
    EXPECT_FALSE(generator.Exists(0x01000001u));
    EXPECT_TRUE(generator.Exists(second));

    UniqueSmallID id = second;
    // `second` was hand-out 2 and the loop adds 254 more, so `id` ends as hand-out 256, and 256 &
    // 0xFF is 0.
    for (int cycle = 2; cycle < 256; ++cycle)
    {
        generator.DestroyID(id);
        id = generator.CreateID();
    }
    // The 256th hand-out of position 1 wraps the version to 0.
    EXPECT_EQ(id, 0x00000001u);
    EXPECT_TRUE(generator.Exists(id));
    generator.DestroyID(id);
    // Version 1 comes round again, which makes this ID equal to `first`.
    EXPECT_EQ(generator.CreateID(), 0x01000001u);
    EXPECT_EQ(gIdErrorCount, 0);
}

TEST_F(UniqueIDGeneratorTest, FreeListReusesMostRecentlyFreedFirst)
{
    EXPECT_EQ(generator.CreatePureIndex(), 1u);
    EXPECT_EQ(generator.CreatePureIndex(), 2u);
    EXPECT_EQ(generator.CreatePureIndex(), 3u);
    generator.DestroyPureIndex(1);
    generator.DestroyPureIndex(3);
    // Freeing 1 and then 3 makes the list 3, 1, 4, where 4 is the position never used so far.
    EXPECT_EQ(generator.CreatePureIndex(), 3u);
    EXPECT_EQ(generator.CreatePureIndex(), 1u);
    EXPECT_EQ(generator.CreatePureIndex(), 4u);

    generator.DestroyAllIndices();
    for (uint32_t index = 1; index <= 4; ++index)
        EXPECT_FALSE(generator.Exists(0x02000000u | index));
    const uint32_t reused = generator.CreatePureIndex();
    // Accepts any of the four freed positions, so the order in which DestroyAllIndices releases
    // them is left open.
    EXPECT_GE(reused, 1u);
    EXPECT_LE(reused, 4u);
    EXPECT_EQ(gIdErrorCount, 0);
}

TEST_F(UniqueIDGeneratorTest, StaleAndUnknownIdsLeaveTheTableIntact)
{
    const UniqueSmallID a = generator.CreateID();
    generator.DestroyID(a);
    generator.DestroyID(a);             // twice
    generator.DestroyID(0x01FFFFF0u);   // beyond the table
    generator.DestroyID(0);             // the reserved entry
    generator.DestroyPureIndex(1000);
    // Of the five destroy calls only the first is valid; each of the others logs one error.
    EXPECT_EQ(gIdErrorCount, 4);
    EXPECT_FALSE(generator.Exists(0));
    EXPECT_FALSE(generator.Exists(0xFFFFFFFFu));

    // A double free would have linked position 1 to itself; it must come back once only.
    EXPECT_EQ(generator.CreatePureIndex(), 1u);
    EXPECT_EQ(generator.CreatePureIndex(), 2u);

    generator.Cleanup();
    EXPECT_FALSE(generator.Exists(0x01000001u));
    // Cleanup drops the versions along with the table, so the very first ID is handed out again.
    EXPECT_EQ(generator.CreateID(), 0x01000001u);
}
