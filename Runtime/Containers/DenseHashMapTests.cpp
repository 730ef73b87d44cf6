/*
 * Pins down the sizing, probing and deletion rules of dense_hash_map, then known values of the
 * hash functions. The sizing cases fill an IDMap, erase some entries and read bucket_count, which
 * shows when the table grew, shrank or was rebuilt. CollidingMap sends every key to the same first
 * bucket, so that the probe path itself can be checked.
 */
#include "Runtime/Containers/DenseHashMap.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/Containers/HashFunctions.h"

namespace
{
using IDMap = dense_hash_map<int, int, InstanceIDHashFunctor>;

// Every key starts its probe at bucket 5.
struct ConstantHash
{
    size_t operator()(int) const { return 5; }
};
using CollidingMap = dense_hash_map<int, int, ConstantHash>;

// -1 and -2 mark empty and deleted buckets, so no test may use them as keys of its own entries.
template <class Map>
void SetKeys(Map& map)
{
    map.set_empty_key(-1);
    map.set_deleted_key(-2);
}

void InsertRange(IDMap& map, int first, int count)
{
    for (int i = first; i < first + count; ++i)
        map.insert(IDMap::value_type(i, i * 10));
}
}

TEST(DenseHashMap, GrowsPastHalfFullAndStartsAt32)
{
    IDMap map;
    SetKeys(map);
    EXPECT_EQ(map.bucket_count(), 32u);
    InsertRange(map, 1, 16);
    EXPECT_EQ(map.bucket_count(), 32u);
    // 17 entries exceed half of 32, and 64 is the smallest power of two more than twice 17.
    map.insert(IDMap::value_type(17, 170));
    EXPECT_EQ(map.bucket_count(), 64u);
    EXPECT_EQ(map.size(), 17u);
    for (int i = 1; i <= 17; ++i)
    {
        ASSERT_NE(map.find(i), map.end());
        EXPECT_EQ(map.find(i)->second, i * 10);
    }
    EXPECT_EQ(map.find(18), map.end());

    // A small expected count still gives 32 buckets; a larger one fits it.
    IDMap small(3);
    SetKeys(small);
    EXPECT_EQ(small.bucket_count(), 32u);
    IDMap sized(100);
    SetKeys(sized);
    EXPECT_EQ(sized.bucket_count(), 256u);
}

TEST(DenseHashMap, ClearedTableHas32EmptyBuckets)
{
    IDMap map;
    SetKeys(map);
    InsertRange(map, 1, 100);
    EXPECT_EQ(map.bucket_count(), 256u);
    map.clear();
    EXPECT_EQ(map.bucket_count(), 32u);
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.find(5), map.end());
    EXPECT_EQ(map.begin(), map.end());
    // Thresholds of 32 buckets again: the 17th entry grows the table.
    InsertRange(map, 1, 16);
    EXPECT_EQ(map.bucket_count(), 32u);
    InsertRange(map, 17, 1);
    EXPECT_EQ(map.bucket_count(), 64u);
}

TEST(DenseHashMap, ProbesByTriangularOffsetsAndReusesDeletedBuckets)
{
    CollidingMap map;
    SetKeys(map);
    for (int key = 1; key <= 5; ++key)
        map.insert(CollidingMap::value_type(key, key));
    // Steps of 1, 2, 3 and 4 from bucket 5 give 6, 8, 11 and 15.
    const size_t expected[] = {5, 6, 8, 11, 15};
    for (int key = 1; key <= 5; ++key)
        EXPECT_EQ(map.bucket(key), expected[key - 1]) << key;

    EXPECT_EQ(map.erase(2), 1u);
    EXPECT_EQ(map.erase(2), 0u);
    EXPECT_EQ(map.num_deleted(), 1u);
    EXPECT_EQ(map.find(2), map.end());
    EXPECT_EQ(map.find(5)->second, 5);  // found past the deleted bucket

    // Key 9 passes 5, the deleted bucket 6, then 8, 11 and 15 before the empty bucket 20 ends the
    // probe; it takes 6, the first deleted one met.
    map.insert(CollidingMap::value_type(9, 9));
    EXPECT_EQ(map.bucket(9), 6u);
    EXPECT_EQ(map.num_deleted(), 0u);
    EXPECT_EQ(map.size(), 5u);
}

TEST(DenseHashMap, FindInTableOfOnlyDeletedEntriesIsEnd)
{
    IDMap map;
    SetKeys(map);
    InsertRange(map, 1, 3);
    for (int i = 1; i <= 3; ++i)
        map.erase(i);
    EXPECT_EQ(map.find(1), map.end());
    // Iteration has to skip the three deleted buckets, or begin() would stop on one of them.
    EXPECT_EQ(map.begin(), map.end());
}

TEST(DenseHashMap, GrowthThatPurgesDeletedEntriesFitsTheLiveOnes)
{
    IDMap map;
    SetKeys(map);
    InsertRange(map, 1, 64);
    ASSERT_EQ(map.bucket_count(), 128u);
    for (int i = 1; i <= 38; ++i)
        map.erase(i);
    // 26 live stay above the shrink threshold (25); 64 entries + 1 pass the
    // enlarge threshold, and the rebuild sizes for the 27 live entries.
    map.insert(IDMap::value_type(1000, 1));
    // With deleted buckets counted, 65 entries would call for 256 buckets; the 27 live ones are
    // below half of 64.
    EXPECT_EQ(map.bucket_count(), 64u);
    EXPECT_EQ(map.num_deleted(), 0u);
    EXPECT_EQ(map.size(), 27u);
    for (int i = 39; i <= 64; ++i)
        EXPECT_NE(map.find(i), map.end());
}

TEST(DenseHashMap, ShrinksAtTheNextInsertionAfterErasing)
{
    IDMap map;
    SetKeys(map);
    InsertRange(map, 1, 64);
    for (int i = 1; i <= 44; ++i)
        map.erase(i);
    // Erasing only marks a shrink as pending, so the size holds until the next insertion.
    EXPECT_EQ(map.bucket_count(), 128u);
    map.insert(IDMap::value_type(1000, 1));  // 20 live < 25: halve to 64
    // At 64 buckets a fifth is about 12, which 20 live entries exceed, so the halving stops there.
    EXPECT_EQ(map.bucket_count(), 64u);
    EXPECT_EQ(map.size(), 21u);

    IDMap tiny;
    SetKeys(tiny);
    InsertRange(tiny, 1, 3);
    tiny.erase(1);
    tiny.insert(IDMap::value_type(9, 9));
    EXPECT_EQ(tiny.bucket_count(), 32u);  // never below 32
}

TEST(DenseHashMap, CopyResizeSwapAndIteration)
{
    IDMap map;
    SetKeys(map);
    InsertRange(map, 1, 40);
    for (int i = 1; i <= 30; ++i)
        map.erase(i);
    IDMap copy(map);
    // The 40 insertions left 128 buckets, but the copy sizes itself for the 10 live entries, 31 to
    // 40.
    EXPECT_EQ(copy.bucket_count(), 32u);
    EXPECT_EQ(copy.num_deleted(), 0u);
    std::set<int> keys;
    for (const IDMap::value_type& entry : copy)
        EXPECT_TRUE(keys.insert(entry.first).second);
    EXPECT_EQ(keys.size(), 10u);
    EXPECT_EQ(*keys.begin(), 31);

    IDMap assigned;
    SetKeys(assigned);
    assigned = copy;
    EXPECT_EQ(assigned.size(), 10u);

    IDMap sized;
    SetKeys(sized);
    sized.resize(2 * 100);
    // 200 entries are not below half of 256, so 512 buckets are made.
    EXPECT_EQ(sized.bucket_count(), 512u);
    sized[7] = 70;
    EXPECT_EQ(sized[7], 70);
    EXPECT_EQ(sized.size(), 1u);

    sized.swap(assigned);
    EXPECT_EQ(sized.size(), 10u);
    EXPECT_EQ(assigned.bucket_count(), 512u);
}

TEST(DenseHashMap, LabelledStringKeys)
{
    dense_hash_map<std::string, int, djb2_hash_t, std::equal_to<std::string>, kMemFile> files;
    files.set_empty_key("");
    files.set_deleted_key(std::string(1, '\x01'));
    files["archive:/a/b"] = 1;
    files["archive:/c"] = 2;
    files.erase("archive:/a/b");
    EXPECT_EQ(files.count("archive:/a/b"), 0u);
    EXPECT_EQ(files["archive:/c"], 2);
}

TEST(HashFunctions, KnownValues)
{
    EXPECT_EQ(InstanceIDHashFunctor()(0), JenkinsHash32(0));
    EXPECT_NE(JenkinsHash32(0), 0u);
    // Identifiers differing only in high bits still spread over a small table.
    EXPECT_NE(InstanceIDHashFunctor()(1 << 20) & 31, InstanceIDHashFunctor()(2 << 20) & 31);

    EXPECT_EQ(djb2_hash_t()(""), 5381u);
    // Byte 0xC3 is 195 unsigned and 195 - 256 = -61 signed; the hash uses the signed value.
    EXPECT_EQ(djb2_hash_t()("\xC3"), (5381u * 33u) ^ static_cast<uint32_t>(-61));
    EXPECT_EQ(djb2_hash_t()("ab"), ((5381u * 33u) ^ 'a') * 33u ^ 'b');

    // Only the high half is returned; the low 9 plays no part.
    EXPECT_EQ(UInt64HashFunctor()(0x1234567800000009ull), 0x12345678u);
    // Order counts, so a pair must be looked up in the same order it was stored.
    EXPECT_NE(ColliderPairHash(1, 2), ColliderPairHash(2, 1));
}
