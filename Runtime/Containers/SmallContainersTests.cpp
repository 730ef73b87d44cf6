/*
 * Checks the small containers and string helpers where their results are easy to mistake: queued
 * set changes, shared node pools, sorted insertion, exact vector sizing, bit storage and string
 * equality across an embedded NUL. Each test builds its own containers, while the pools fetched by
 * size are shared by the whole process. Expectations look at capacity, addresses and raw words as
 * well as at contents.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Containers/LudraStr.h"
#include "Runtime/Containers/MemoryPoolAllocator.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Containers/ResizeTrimmed.h"
#include "Runtime/Containers/delayed_set.h"
#include "Runtime/Containers/dynamic_bitset.h"
#include "Runtime/Containers/sorted_vector.h"

TEST(DelayedSet, ChangesApplyInTheOrderTheyWereQueued)
{
    using IntSet = delayed_set<int, std::set<int, std::less<int>, memory_pool<int>>>;
    IntSet set;
    set.add_delayed(1);
    set.remove_delayed(1);
    set.remove_delayed(2);
    set.add_delayed(2);
    // The set stays empty until apply_delayed runs. Replaying the queue in order then leaves 1 out
    // (added, then removed) and 2 in (removed, then added).
    EXPECT_TRUE(set.empty());
    set.apply_delayed();
    EXPECT_EQ(set.count(1), 0u);
    EXPECT_EQ(set.count(2), 1u);
    EXPECT_FALSE(set.has_pending());
    set.remove_delayed(2);
    set.apply_delayed();
    EXPECT_TRUE(set.empty());
}

TEST(MemoryPoolAllocator, NodesOfOneSizeShareAPool)
{
    MemoryPool& a = GetMemoryPoolForSize(24);
    MemoryPool& b = GetMemoryPoolForSize(24);
    EXPECT_EQ(&a, &b);
    EXPECT_NE(&a, &GetMemoryPoolForSize(40));
    EXPECT_EQ(a.GetBubbleSize(), 32768);

    std::set<int, std::less<int>, memory_pool<int>> set;
    // Even at 16 bytes a node, 5000 nodes need 80000 bytes, so the pool must grow past one
    // 32768-byte bubble.
    for (int i = 0; i < 5000; ++i)
        set.insert(i);
    EXPECT_EQ(set.size(), 5000u);
    set.clear();
}

TEST(SortedVector, InsertFindAndRefuseEquivalent)
{
    sorted_vector<int> v;
    for (int x : {5, 1, 3, 9, 7})
        EXPECT_TRUE(v.insert_one(x).second);
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), (std::vector<int>{1, 3, 5, 7, 9}));
    const auto again = v.insert_one(3);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(*again.first, 3);
    EXPECT_EQ(v.size(), 5u);
    EXPECT_EQ(v.count_one(7), 1u);
    EXPECT_EQ(v.count_one(4), 0u);
    // 4 falls between stored values and 10 past the last, the two ways a sorted search can miss.
    EXPECT_EQ(v.find(4), v.end());
    EXPECT_EQ(v.find(10), v.end());

    vector_map<int, std::string> map;
    map[2] = "two";
    map[1] = "one";
    EXPECT_EQ(map.begin()->second, "one");
    EXPECT_EQ(map.find(2)->second, "two");
    EXPECT_FALSE(map.insert_one({1, "uno"}).second);
    EXPECT_EQ(map.find(1)->second, "one");
}

TEST(ResizeTrimmed, LeavesNoSpareCapacity)
{
    using Vec = std::vector<int, stl_allocator<int, kMemAnimation, 16>>;
    Vec same{1, 2, 3};
    same.reserve(10);
    // Equal sizes return before any reallocation, so the reserved 10 stay.
    resize_trimmed(same, 3);
    EXPECT_EQ(same.capacity(), 10u);

    Vec smaller{1, 2, 3, 4};
    smaller.reserve(10);
    resize_trimmed(smaller, 2);
    EXPECT_EQ(smaller.size(), 2u);
    EXPECT_EQ(smaller.capacity(), 2u);

    Vec inPlace{1, 2};
    inPlace.reserve(6);
    const int* before = inPlace.data();
    // Capacity already equals the target, so the vector grows in its own buffer and the data
    // pointer holds.
    resize_trimmed(inPlace, 6);
    EXPECT_EQ(inPlace.data(), before);
    EXPECT_EQ(inPlace[5], 0);

    Vec larger{1, 2};
    resize_trimmed(larger, 5);
    EXPECT_EQ(larger.size(), 5u);
    EXPECT_EQ(larger.capacity(), 5u);
    EXPECT_EQ(larger[1], 2);
    EXPECT_EQ(larger[4], 0);
}

TEST(DynamicBitset, WordCountAndZeroedStorage)
{
    dynamic_bitset none(0);
    EXPECT_EQ(none.num_blocks(), 0u);
    EXPECT_EQ(none.blocks(), nullptr);
    dynamic_bitset bits(33, kMemUtility);
    EXPECT_EQ(bits.num_blocks(), 2u);
    EXPECT_EQ(bits.blocks()[0], 0u);
    EXPECT_EQ(bits.blocks()[1], 0u);
    // Bit 32 is bit 0 of the second 32-bit word, which then reads 1.
    bits.set(32);
    EXPECT_TRUE(bits.test(32));
    EXPECT_FALSE(bits.test(31));
    EXPECT_EQ(bits.blocks()[1], 1u);
}

TEST(LudraStr, EqualityStopsAtAnEmbeddedNul)
{
    // The explicit length keeps the NUL and the character after it; without it the string would
    // end after 2 characters.
    const LudraStr a("ab\0x", 4);
    const LudraStr b("ab\0y", 4);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a == LudraStr("ab\0", 3));
    EXPECT_TRUE(LudraStr("name") == std::string("name"));
    EXPECT_TRUE(std::string("name") != LudraStr("nama"));
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(ToLudraStr(withNul).size(), 3u);
    // Both sides are std::string here, so the standard comparison checks the character after the
    // NUL too.
    EXPECT_EQ(ToStdString(ToLudraStr(withNul)), withNul);
}
