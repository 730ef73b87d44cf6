/*
 * Checks placement, block growth and both forms of purge through returned addresses, block counts
 * and offsets.
 */
#include "Runtime/Allocator/LinearAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(ForwardLinearAllocator, AllocationsBumpAlignAndSpillIntoNewBlocks)
{
    ForwardLinearAllocator allocator(1024, kMemNetwork);
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
    auto* a = static_cast<uint8_t*>(allocator.allocate(1, 1));
    auto* b = static_cast<uint8_t*>(allocator.allocate(4, 4));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 4, 0u);
    // The first allocation used one byte, so the next multiple of 4 lies at most 4 bytes after it.
    EXPECT_LE(b - a, 4);
    auto* c = static_cast<uint8_t*>(allocator.allocate(16, 16));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 16, 0u);
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    // A request larger than a block gets a block of its own size.
    allocator.allocate(4000, 8);
    ASSERT_EQ(allocator.GetBlockCount(), 2u);
    EXPECT_GE(allocator.GetBlock(1).size, 4000u);
    // A request that no longer fits the newest block opens another.
    allocator.allocate(1000, 8);
    allocator.allocate(1000, 8);
    // The 4008-byte block has at most 8 bytes left, so the first 1000 opens a 1024-byte block; at
    // most 24 remain there, so the second opens the fourth.
    EXPECT_EQ(allocator.GetBlockCount(), 4u);
}

TEST(ForwardLinearAllocator, PurgeKeepsTheFirstBlockRewoundOrReleasesAll)
{
    ForwardLinearAllocator allocator(64, kMemNetwork);
    void* first = allocator.allocate(48, 8);
    // The second 48 bytes would end at 96, past the 64-byte block.
    allocator.allocate(48, 8);
    ASSERT_EQ(allocator.GetBlockCount(), 2u);
    allocator.purge(false);
    ASSERT_EQ(allocator.GetBlockCount(), 1u);
    EXPECT_EQ(allocator.GetBlock(0).used, 0u);
    EXPECT_EQ(allocator.allocate(48, 8), first);
    allocator.purge(true);
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
}
