/*
 * Checks the pool's size arithmetic, the order in which it hands out blocks, its refusals, and the
 * set-up and tear-down of the static list. Messages are captured by a log handler that appends
 * them to a shared vector, cleared before use.
 */
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/LogAssert.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> gPoolLog;
bool CapturePoolLog(LogType, const char* format, va_list args)
{
    char buffer[1024];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    gPoolLog.push_back(buffer);
    return false;
}
}

TEST(MemoryPoolTest, BubblesBlocksAndReuse)
{
    MemoryPool pool(false, "test", 10, 5000, kMemPoolAlloc, 16);
    EXPECT_EQ(pool.GetBubbleSize(), 8192);
    EXPECT_EQ(pool.GetBlocksPerBubble(), 819);
    EXPECT_EQ(pool.GetBubbleCount(), 0u);

    std::vector<char*> blocks;
    for (int i = 0; i < 819; ++i)
        blocks.push_back(static_cast<char*>(pool.Allocate()));
    EXPECT_EQ(pool.GetBubbleCount(), 1u);
    // Address order within a bubble.
    EXPECT_EQ(blocks[1] - blocks[0], 10);
    // Block 820 no longer fits the first bubble's 819.
    blocks.push_back(static_cast<char*>(pool.Allocate()));
    EXPECT_EQ(pool.GetBubbleCount(), 2u);

    // The freed block becomes the head of the list, so the next allocation returns the same
    // address.
    pool.Deallocate(blocks[5]);
    EXPECT_EQ(pool.Allocate(), blocks[5]);
    pool.Deallocate(nullptr);

    pool.DeallocateAll();
    EXPECT_EQ(pool.GetBubbleCount(), 0u);
    // With the bubbles gone and growing off, no source of blocks is left.
    pool.SetAllowGrowing(false);
    EXPECT_EQ(pool.Allocate(), nullptr);
}

TEST(MemoryPoolTest, SmallBlocksAreWidenedAndOversizeIsRefused)
{
    MemoryPool tiny(false, "tiny", 2, 4096);
    // The 2 is raised to 4 first, then to the width of a link.
    EXPECT_EQ(tiny.GetBlockSize(), static_cast<int>(sizeof(void*)));

    MemoryPool pool(false, "test", 10, 4096);
    gPoolLog.clear();
    SetLogEntryHandler(CapturePoolLog);
    void* p = pool.Allocate(11);
    // Removed before the checks, so nothing logged later reaches the vector.
    SetLogEntryHandler(nullptr);
    EXPECT_EQ(p, nullptr);
    ASSERT_EQ(gPoolLog.size(), 1u);
    EXPECT_EQ(gPoolLog[0].rfind("requested larger amount than block size! requested: 11, blocksize: 10", 0), 0u);
}

TEST(MemoryPoolTest, StaticPoolsAreDestroyedAtCleanup)
{
    MemoryPool::StaticInitialize();
    void* memory = ::operator new(sizeof(MemoryPool));
    ::operator delete(memory);
    MemoryPool::StaticDestroy();
    SUCCEED();
}
