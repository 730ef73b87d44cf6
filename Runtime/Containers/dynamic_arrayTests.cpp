/*
 * Pins down the storage behaviour of dynamic_array, with exact capacities as well as contents.
 * Owned arrays are checked for growth, copying, resizing, inserting and shrinking. Borrowed arrays
 * wrap a local C array, so a test can look at that array afterwards and see whether the container
 * wrote into it. A change to the growth rule will show up here as a changed capacity number.
 */
#include "Runtime/Containers/dynamic_array.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using IntArray = dynamic_array<int>;

void Fill(IntArray& a, int count)
{
    for (int i = 0; i < count; ++i)
        a.push_back(i);
}
}

TEST(DynamicArray, PushBackGrowsOneTwoFourEight)
{
    IntArray a;
    EXPECT_EQ(a.get_memory_label(), kMemDynamicArray);
    std::vector<uint32_t> capacities;
    for (int i = 0; i < 9; ++i)
    {
        a.push_back(i);
        capacities.push_back(a.capacity());
    }
    // Storage grows only when the next element does not fit, that is at elements 1, 2, 3, 5 and 9.
    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(a[i], i);
    a.push_back_construct();
    EXPECT_EQ(a.back(), 0);
}

TEST(DynamicArray, ReserveNeverShrinksAndCopyTakesExactSize)
{
    IntArray a(kMemTempAlloc);
    Fill(a, 5);
    // Five pushes have already grown the capacity to 8, so asking for 3 changes nothing.
    a.reserve(3);
    EXPECT_EQ(a.capacity(), 8u);
    IntArray copy(a);
    EXPECT_EQ(copy.capacity(), 5u);
    EXPECT_EQ(copy.get_memory_label(), kMemTempAlloc);
    EXPECT_EQ(copy[4], 4);
    IntArray assigned(kMemAnimation);
    assigned = a;
    EXPECT_EQ(assigned.get_memory_label(), kMemAnimation);
    EXPECT_EQ(assigned.size(), 5u);
    EXPECT_EQ(assigned.capacity(), 5u);
}

TEST(DynamicArray, ExternalStorageIsCopiedOnGrowthAndNeverTouched)
{
    int external[5] = {10, 11, 12, 13, 14};
    IntArray a;
    a.assign_external(external, external + 5);
    EXPECT_FALSE(a.owns_data());
    EXPECT_EQ(a.capacity(), 5u);

    // Borrowed storage cannot be reallocated, so this must leave the pointer alone.
    a.shrink_to_fit();
    EXPECT_EQ(a.data(), external);

    a.push_back(15);
    EXPECT_TRUE(a.owns_data());
    EXPECT_NE(a.data(), external);
    // The capacity word 0x80000005 shifted left by one loses its top bit and leaves 10.
    EXPECT_EQ(a.capacity(), 10u);
    EXPECT_EQ(a.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a[i], 10 + i);
    EXPECT_EQ(external[4], 14);

    int other[3] = {1, 2, 3};
    a.assign_external(other, other + 3);
    // An explicit reserve takes exactly the requested 7, not a doubled 6, and still copies the
    // borrowed elements.
    a.reserve(7);
    EXPECT_TRUE(a.owns_data());
    EXPECT_EQ(a.capacity(), 7u);
    EXPECT_EQ(a[2], 3);
}

TEST(DynamicArray, AssignIntoExternalBlockWithRoomStaysExternal)
{
    int external[5] = {0, 0, 0, 0, 0};
    const int source[3] = {7, 8, 9};
    IntArray a;
    a.assign_external(external, external + 5);
    // Three elements fit the borrowed capacity of 5, so they are written into the caller's array
    // and only the size changes.
    a.assign(source, source + 3);
    EXPECT_FALSE(a.owns_data());
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(external[0], 7);
    EXPECT_EQ(external[2], 9);
}

TEST(DynamicArray, ClearEndsAnExternalWrap)
{
    int external[4] = {1, 2, 3, 4};
    IntArray a;
    a.assign_external(external, external + 4);
    a.clear();
    EXPECT_EQ(a.data(), nullptr);
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.capacity(), 0u);
    EXPECT_TRUE(a.owns_data());
    // After clear the capacity word is 0, so this push allocates a block of one element and leaves
    // the old array alone.
    a.push_back(5);
    EXPECT_EQ(a.capacity(), 1u);
    EXPECT_EQ(external[0], 1);
}

TEST(DynamicArray, ResizeInitializedCapacityRule)
{
    struct Case
    {
        int size;
        uint32_t reserved;
        uint32_t target;
        bool doubling;
        uint32_t expected;
    };
    // The first row doubles 5 to 10, which exceeds 6. In the fourth, 4 doubles to only 8, so the
    // target 10 is used.
    const Case cases[] = {
        {5, 5, 6, true, 10}, {5, 5, 6, false, 6},   {8, 8, 10, true, 16},
        {4, 4, 10, true, 10}, {8, 8, 10, false, 10}, {4, 4, 10, false, 10},
    };
    for (const Case& c : cases)
    {
        IntArray a;
        // Reserving first fixes the starting capacity, so that only the second resize can change
        // it.
        a.reserve(c.reserved);
        a.resize_initialized(c.size, 1);
        a.resize_initialized(c.target, 7, c.doubling);
        EXPECT_EQ(a.capacity(), c.expected) << c.reserved << " -> " << c.target << " doubling " << c.doubling;
        EXPECT_EQ(a[c.size - 1], 1);
        EXPECT_EQ(a[c.target - 1], 7);
    }

    IntArray a;
    a.resize_initialized(8, 3);
    // Shrinking must not reallocate: the size drops to 2 while the capacity stays 8.
    a.resize_initialized(2, 0);
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(a.capacity(), 8u);
}

TEST(DynamicArray, InsertReservesDoubleOrExactly)
{
    const int range[5] = {100, 101, 102, 103, 104};
    // Four elements plus 3 fit the doubled capacity 8; four plus 5 need 9, more than doubling
    // gives.
    for (int k : {3, 5})
    {
        IntArray a;
        a.reserve(4);
        Fill(a, 4);
        int* first = a.insert(a.begin() + 1, range, range + k);
        EXPECT_EQ(a.capacity(), k == 3 ? 8u : 9u);
        EXPECT_EQ(first, a.begin() + 1);
        EXPECT_EQ(a.size(), static_cast<uint32_t>(4 + k));
        EXPECT_EQ(a[0], 0);
        EXPECT_EQ(a[1], 100);
        EXPECT_EQ(a[k], 100 + k - 1);
        EXPECT_EQ(a[k + 1], 1);
        EXPECT_EQ(a.back(), 3);
    }
}

TEST(DynamicArray, InsertAndAssignFromOwnElements)
{
    IntArray a;
    a.reserve(4);
    Fill(a, 4);
    // The source sits in the full block being grown, so insert must copy 2 and 3 aside before
    // reallocating.
    a.insert(a.begin(), a.begin() + 2, a.end());
    EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{2, 3, 0, 1, 2, 3}));
    // Capacity is now 8, so the four elements slide down in place over an overlapping range.
    a.assign(a.begin() + 2, a.end());
    EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{0, 1, 2, 3}));
    a.push_back(a[0]);
    EXPECT_EQ(a.back(), 0);
}

TEST(DynamicArray, ShrinkToFitOwnedStorage)
{
    IntArray a;
    Fill(a, 5);
    EXPECT_EQ(a.capacity(), 8u);
    a.shrink_to_fit();
    EXPECT_EQ(a.capacity(), 5u);
    EXPECT_EQ(a[4], 4);
}
