/*
 * Checks the sorted hash set, the change lists built from two such sets and the quantised vector
 * hash. Keys are built by hand, so the expected order can be read off their bytes.
 */
#include <gtest/gtest.h>

#include "Runtime/GI/GISceneManager.h"
#include "Runtime/GI/SortedHashArray.h"

namespace
{
// Byte 0 is the lowest and byte 7 the highest of the first little-endian half, so Key(1, 1) reads
// as 0x0100000000000001 and sorts after Key(2).
Hash128 Key(uint8_t first, uint8_t high = 0)
{
    Hash128 h;
    h.bytes[0] = first;
    h.bytes[7] = high;
    return h;
}

TEST(SortedHashArray, SortsByTheFirstHalfAndKeepsOneRecordPerKey)
{
    SortedHashArray<LightData> set;
    set.push_back({Key(2), 1});
    set.push_back({Key(1, 1), 2});  // a high byte of the first half outranks a low one
    set.push_back({Key(2), 3});
    // The third record repeats Key(2), and size() sorts and drops it before counting.
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0].hash, Key(2));
    EXPECT_EQ(set[1].hash, Key(1, 1));
    EXPECT_TRUE(set.Remove(Key(2)));
    EXPECT_FALSE(set.Remove(Key(2)));
    EXPECT_EQ(set.Find(Key(1, 1))->instanceID, 2);

    SortedHashArray<LightData> empty;
    EXPECT_FALSE(empty.GetCombinedHash().IsValid());
}

TEST(SortedHashArray, ChangesBetweenTwoSetsAreTheirSetDifferences)
{
    SortedHashArray<LightData> current, target;
    current.push_back({Key(1), 1});
    current.push_back({Key(2), 2});
    target.push_back({Key(3), 3});
    target.push_back({Key(1), 1});
    JobArray<LightData, LightData> changes;
    // The walk passes the shared key 1, takes 2 as removed because it is below 3, then adds 3 from
    // the tail.
    EXPECT_EQ(CompareHashes(current, target, changes), 2u);
    ASSERT_EQ(changes.added.size(), 1u);
    EXPECT_EQ(changes.added[0].instanceID, 3);
    ASSERT_EQ(changes.removed.size(), 1u);
    EXPECT_EQ(changes.removed[0].instanceID, 2);
    ApplyJobArray(changes, current);
    // Equality compares combined key hashes only; instance IDs play no part.
    EXPECT_TRUE(current == target);

    JobArray<LightData, LightData> none;
    EXPECT_EQ(CompareHashes(current, target, none), 0u);
    EXPECT_TRUE(none.empty());
}

TEST(QuantisedHashes, IgnoreDifferencesBelowAThousandth)
{
    // −0.0004 and 0 both become 0; 0.0026 becomes 3 like 0.0030.
    EXPECT_EQ(QuantisedVectorHash(Vector3f(-0.0004f, 0, 0)), QuantisedVectorHash(Vector3f(0, 0, 0)));
    EXPECT_EQ(QuantisedVectorHash(Vector3f(0.0026f, 0, 0)), QuantisedVectorHash(Vector3f(0.0030f, 0, 0)));
    // 0.0026 gives 3.1 and is cut to 3, 0.0020 gives 2.5 and is cut to 2, so a gap under a
    // thousandth still counts when it crosses a step.
    EXPECT_NE(QuantisedVectorHash(Vector3f(0.0026f, 0, 0)), QuantisedVectorHash(Vector3f(0.0020f, 0, 0)));
}
}  // namespace
