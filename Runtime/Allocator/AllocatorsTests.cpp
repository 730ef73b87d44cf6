/*
 * Exercises each allocator directly, with blocks filled with known bytes so that a move, a split
 * or a neighbour's write shows up in the contents. The counts, sizes and peaks are compared with
 * sums worked out in the test, which also pins down rounding, header sizes and overflow limits.
 * Tests of the stack and linear allocators set up the memory manager first; the others make their
 * allocator or map on its own. One test starts this same program again under a memory limit, to
 * see the allocator in a fresh process.
 */
#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/AllocationMap.h"
#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/LudraDefaultAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"
#include "Runtime/Allocator/TLSF.h"
#include "Tests/Runtime/Core/AllocatorTestSupport.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

TEST(DefaultAllocatorTest, HeaderGapIsRecordedAndFilled)
{
    LudraDefaultAllocator allocator("test");
    for (int align : {16, 64, 256})
    {
        void* p = allocator.Allocate(100, align);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(align), 0u);
        const auto* raw = static_cast<unsigned char*>(AllocationHeader::GetRawPointer(p));
        // The distance from raw block to caller's pointer is gap plus header, so this measures the
        // gap from the addresses and can be compared with what GapFor computes and what the block
        // stores.
        const size_t gap = static_cast<size_t>(static_cast<unsigned char*>(p) - raw) - AllocationHeader::kHeaderSize;
        EXPECT_EQ(AllocationHeader::GapFor(raw, static_cast<size_t>(align)), gap);
        EXPECT_EQ(AllocationHeader::HeaderWord(p) & 1, gap != 0 ? 1u : 0u);
        EXPECT_EQ(allocator.GetPtrSize(p), 100u);
        if (gap != 0)
        {
            // The header takes the 8 bytes below p and the gap's length word the 8 below that,
            // hence p - 16.
            uint64_t stored;
            std::memcpy(&stored, static_cast<unsigned char*>(p) - 16, sizeof(stored));
            EXPECT_EQ(stored, gap);
            // The last 8 bytes of the gap are its length word and not filler, so a gap of 8 has no
            // 0xAA bytes and a gap of 24 has 16.
            for (size_t i = 0; i + 8 < gap; ++i)
                EXPECT_EQ(raw[i], 0xAA);
        }
        EXPECT_TRUE(allocator.Contains(p));
        allocator.Deallocate(p);
        EXPECT_FALSE(allocator.Contains(p));
    }
    // A 16-byte-aligned raw block with alignment 16 has an 8-byte gap holding 8.
    alignas(16) unsigned char raw[64];
    void* p = AllocationHeader::Init(raw, 5, 16);
    // The caller's pointer would be raw + 8 with no gap, which is 8 off a multiple of 16; a gap of
    // 8 moves it to raw + 16. The header word then holds 5 * 2 + 1 = 11.
    EXPECT_EQ(static_cast<unsigned char*>(p), raw + 16);
    EXPECT_EQ(AllocationHeader::GetGap(p), 8u);
    EXPECT_EQ(AllocationHeader::GetRawPointer(p), raw);
}

TEST(DefaultAllocatorTest, StatisticsAndReallocateKeepContents)
{
    LudraDefaultAllocator allocator("test");
    void* p = allocator.Allocate(1000, 16);
    std::memset(p, 0x3D, 1000);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 1000u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1u);
    // Reserved memory is the requested size plus a fixed charge per block, whatever gap the
    // alignment produced.
    EXPECT_EQ(allocator.GetReservedMemorySize(), 1000u + LudraDefaultAllocator::kOverheadPerAllocation);
    // Raises size and alignment in one call, so the result must meet the new alignment of 64 and
    // still carry the first 1000 bytes.
    void* q = allocator.Reallocate(p, 50000, 64);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % 64, 0u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(static_cast<unsigned char*>(q)[i], 0x3D);
    EXPECT_TRUE(allocator.Contains(q));
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 50000u);
    // The peak is 50000 and not 51000: the old block and its replacement are not counted as live
    // together.
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 50000u);
    allocator.Deallocate(q);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
}

// Blocks of every size range (slots of several classes and system blocks)
// made on one thread and freed on another: every count comes back to zero,
// ownership is told apart between two allocators and from pointers inside a
// block, and a finished thread's counts stay in the totals.
TEST(DefaultAllocatorTest, BlocksMovedBetweenThreadsKeepCountsAndOwnership)
{
    LudraDefaultAllocator a("a");
    LudraDefaultAllocator b("b");
    // One round adds up to 1624693 bytes in 9 blocks, so 50 rounds leave 450 live blocks.
    const size_t sizes[] = {1, 16, 100, 1000, 5000, 70000, 200000, 300000, 1 << 20};
    std::vector<void*> blocks;
    size_t total = 0;
    // Fills blocks and total without a lock; the main thread reads them after join, which orders
    // the accesses.
    std::thread maker([&] {
        for (int round = 0; round < 50; ++round)
            for (size_t size : sizes)
            {
                auto* p = static_cast<unsigned char*>(a.Allocate(size, round % 2 == 0 ? 16 : 64));
                ASSERT_NE(p, nullptr);
                // The fill is the low byte of the size, so the freeing thread can work it out
                // again from GetPtrSize: a block of 1000 bytes (0x3E8) holds 0xE8.
                std::memset(p, int(size & 0xFF), size);
                blocks.push_back(p);
                total += size;
            }
    });
    maker.join();
    EXPECT_EQ(a.GetNumberOfAllocations(), blocks.size());
    EXPECT_EQ(a.GetAllocatedMemorySize(), total);
    // Nothing has been freed yet, so the peak equals the current total. The thread that made the
    // blocks has ended, and its share must still be counted.
    EXPECT_EQ(a.GetPeakAllocatedMemorySize(), total);
    EXPECT_EQ(a.GetReservedMemorySize(), total + blocks.size() * LudraDefaultAllocator::kOverheadPerAllocation);
    EXPECT_EQ(b.GetNumberOfAllocations(), 0u);
    for (void* p : blocks)
    {
        EXPECT_TRUE(a.Contains(p));
        EXPECT_FALSE(b.Contains(p));
        // A refusal must leave the block alone, since allocator a still frees it later.
        EXPECT_FALSE(b.TryDeallocate(p));
        // Contains is true for a block's start address and not for one 16 bytes further on, even
        // in a large block.
        EXPECT_FALSE(a.Contains(static_cast<unsigned char*>(p) + 16));
    }
    std::thread freer([&] {
        for (void* p : blocks)
        {
            const size_t size = a.GetPtrSize(p);
            const auto* bytes = static_cast<unsigned char*>(p);
            // Checks just the first and last byte, where a wrong size or a neighbour's write would
            // most likely show.
            ASSERT_TRUE(bytes[0] == (size & 0xFF) && bytes[size - 1] == (size & 0xFF));
            ASSERT_TRUE(a.TryDeallocate(p));
        }
    });
    freer.join();
    EXPECT_EQ(a.GetNumberOfAllocations(), 0u);
    EXPECT_EQ(a.GetAllocatedMemorySize(), 0u);
    // The peak is a high-water mark and does not fall as blocks are freed.
    EXPECT_EQ(a.GetPeakAllocatedMemorySize(), total);
    for (void* p : blocks)
        EXPECT_FALSE(a.Contains(p));
}

// Under an address-space limit the slots' range cannot be reserved: the
// allocator still serves blocks, and a thread's state goes under the
// allocator's own key, not under the first key the process made. Run in a
// child started under the limit; the key made here is that first one.
TEST(DefaultAllocatorTest, DISABLED_UnderAnAddressSpaceLimitChild)
{
    // Made before the allocator, so that a key the allocator creates for itself is a different
    // one.
    pthread_key_t first;
    ASSERT_EQ(pthread_key_create(&first, nullptr), 0);
    LudraDefaultAllocator allocator("limited");
    // Starts out non-null, so the check at the end can pass only if the worker has really read the
    // key.
    void* seen = &first;
    std::thread worker([&] {
        void* p = allocator.Allocate(100, 16);
        EXPECT_NE(p, nullptr);
        allocator.Deallocate(p);
        // The value is read on the thread that used the allocator, because each thread has its own
        // value for a key. Null shows that the allocator stored nothing under this one.
        seen = pthread_getspecific(first);
    });
    worker.join();
    EXPECT_EQ(seen, nullptr) << "key " << first;
    pthread_key_delete(first);
}

TEST(DefaultAllocatorTest, UnderAnAddressSpaceLimitBlocksAreServedAndThreadStatesKeepToTheirKey)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than the limit leaves";
#else
    // A forked child still has the parent's keys and mappings; the execv below replaces them with
    // a new process image.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // 16 GiB. The cast comes before the shift because 16 << 30 does not fit in an int. The
        // limit is set in the child, so the parent keeps its own, and it stays in force across
        // execv.
        const rlimit limit{rlim_t(16) << 30, rlim_t(16) << 30};
        setrlimit(RLIMIT_AS, &limit);
        // Repeats the name of the child's test, so renaming that test means changing this string
        // as well.
        char filter[] = "--gtest_filter=DefaultAllocatorTest.DISABLED_UnderAnAddressSpaceLimitChild";
        // The DISABLED_ prefix keeps the child's test out of ordinary runs; this flag lets it run
        // here.
        char disabled[] = "--gtest_also_run_disabled_tests";
        char self[] = "/proc/self/exe";
        char* argv[] = {self, filter, disabled, nullptr};
        execv(self, argv);
        // Reached only when execv fails. _exit ends the child at once, without running the
        // parent's exit handlers or going on with the remaining tests, and 127 makes the parent's
        // check fail.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal fails here too, since it has not exited normally.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
#endif
}

// Growing within a slot keeps the block where it is; growing past it, or
// into a system block, moves it with its contents.
TEST(DefaultAllocatorTest, ReallocateInPlaceOrMoved)
{
    LudraDefaultAllocator allocator("test");
    auto* p = static_cast<unsigned char*>(allocator.Allocate(20, 16));
    std::memset(p, 0x11, 20);
    // Growing from 20 to 24 bytes stays within the slot, so the address is the same while the
    // recorded size follows the request.
    auto* grown = static_cast<unsigned char*>(allocator.Reallocate(p, 24, 16));
    EXPECT_EQ(grown, p);
    EXPECT_EQ(allocator.GetPtrSize(grown), 24u);
    // Goes to a larger slot, then to a system block, then back down to a small slot.
    for (size_t size : {size_t(3000), size_t(400000), size_t(10)})
    {
        auto* moved = static_cast<unsigned char*>(allocator.Reallocate(grown, size, 16));
        ASSERT_NE(moved, nullptr);
        // Compares no more bytes than both sizes share: 20 for the two larger sizes and 10 for the
        // last.
        for (size_t i = 0; i < std::min<size_t>(size, 20); ++i)
            ASSERT_EQ(moved[i], 0x11) << size;
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), size);
        EXPECT_EQ(allocator.GetNumberOfAllocations(), 1u);
        EXPECT_TRUE(allocator.Contains(moved));
        grown = moved;
    }
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 400000u);
    allocator.Deallocate(grown);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
}

TEST(AllocationMapTest, LastPointerOfALeafFreesIt)
{
    AllocationMap map;
    size_t bookKeeping = 0;
    // The alignment puts offsets 0 to 0x1FFF in one leaf, while 0x2000 belongs to the next.
    const uintptr_t base = uintptr_t(0x7f1234560000);  // 8192-aligned
    auto at = [&](uintptr_t offset) { return reinterpret_cast<const void*>(base + offset); };
    ASSERT_TRUE(map.Insert(at(0x10), &bookKeeping));
    ASSERT_TRUE(map.Insert(at(0x1FF0), &bookKeeping));
    const size_t withLeaf = bookKeeping;
    // Two pointers in one leaf need one path: four upper tables and the leaf. With 8-byte words
    // that is 4 * 16392 + 68 = 65636 bytes.
    EXPECT_EQ(withLeaf, 4 * AllocationMap::kUpperTableBytes + AllocationMap::kLeafBytes);
    EXPECT_TRUE(map.Contains(at(0x10)));
    EXPECT_FALSE(map.Contains(at(0x20)));
    EXPECT_FALSE(map.Contains(at(0x2000)));
    map.Remove(at(0x10), &bookKeeping);
    // One registration is left in the leaf, so nothing is freed yet.
    EXPECT_EQ(bookKeeping, withLeaf);
    map.Remove(at(0x1FF0), &bookKeeping);
    // Only the leaf is given back; the four upper tables stay counted.
    EXPECT_EQ(bookKeeping, withLeaf - AllocationMap::kLeafBytes);
    for (uintptr_t offset = 0; offset < 8192; offset += 16)
        ASSERT_FALSE(map.Contains(at(offset)));
    // Bit 60 is beyond the 57 address bits, so the pointer is refused before a table is made.
    EXPECT_FALSE(map.Insert(reinterpret_cast<const void*>(uintptr_t(1) << 60), &bookKeeping));
}

// Four threads flip the bits of interleaved granules (every word holds bits
// of all four) while making the tables of new leaves as they reach them: no
// thread's change is lost to another's, and pointers never set stay clear.
TEST(AllocationMapTest, SharedBitsOfNeighbouringBlocksSurviveConcurrentChanges)
{
    AllocationMap map;
    size_t bookKeeping = 0;
    // Guards the making of tables and the shared bookKeeping; the bit changes are done outside it.
    std::mutex tables;
    const uintptr_t base = uintptr_t(0x7f1234560000);
    constexpr uintptr_t kThreads = 4;
    constexpr uintptr_t kPerThread = 2048;
    // 2048 * 2 * 4 * 16 / 8192 = 32 leaves.
    constexpr size_t kLeaves = kPerThread * 2 * kThreads * 16 / 8192;
    auto at = [&](uintptr_t thread, uintptr_t i) {
        // Each thread's granules are 128 bytes apart and the threads are offset by 32 bytes, so
        // only even granules are used. One 512-byte word holds four bits from each thread.
        return reinterpret_cast<const void*>(base + (i * 2 * kThreads + thread * 2) * 16);
    };
    // No table exists yet, so both calls report false instead of making one.
    EXPECT_FALSE(map.SetShared(at(0, 0)));
    EXPECT_FALSE(map.ClearShared(at(0, 0)));
    std::vector<std::thread> threads;
    for (uintptr_t t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Round 0 sets the bits, round 1 clears them and round 2 sets them again, so each must
            // be set at the end.
            for (int round = 0; round < 3; ++round)
                for (uintptr_t i = 0; i < kPerThread; ++i)
                {
                    if (round == 1)
                    {
                        ASSERT_TRUE(map.ClearShared(at(t, i)));
                        continue;
                    }
                    if (!map.SetShared(at(t, i)))
                    {
                        std::lock_guard<std::mutex> hold(tables);
                        // Several threads may miss the same leaf and queue here. Those that come
                        // later find it made and add nothing to bookKeeping, so the exact total
                        // checked at the end holds.
                        ASSERT_TRUE(map.MakeTablesShared(at(t, i), &bookKeeping));
                        ASSERT_TRUE(map.SetShared(at(t, i)));
                    }
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (uintptr_t t = 0; t < kThreads; ++t)
        for (uintptr_t i = 0; i < kPerThread; ++i)
        {
            ASSERT_TRUE(map.ContainsShared(at(t, i)));
            // The granule after a used one is odd and was not set by a thread; neither asking
            // about it nor trying to clear it may report a bit.
            const auto* between = static_cast<const uint8_t*>(at(t, i)) + 16;
            ASSERT_FALSE(map.ContainsShared(between));
            ASSERT_FALSE(map.ClearShared(between));
        }
    // The 32 leaves take slots 688 to 719 of a single last-level table, so four upper tables cover
    // them all.
    EXPECT_EQ(bookKeeping, 4 * AllocationMap::kUpperTableBytes + kLeaves * AllocationMap::kLeafBytes);
    EXPECT_FALSE(map.MakeTablesShared(reinterpret_cast<const void*>(uintptr_t(1) << 60), &bookKeeping));
}

TEST(TlsfTest, RandomWorkKeepsTheHeapConsistent)
{
    // The heap works inside this buffer and allocates nothing beyond it, so the vector must
    // outlive each use of heap and must not be resized.
    std::vector<unsigned char> memory(1 << 20);
    TlsfHeap* heap = TlsfCreate(memory.data(), memory.size());
    ASSERT_NE(heap, nullptr);
    std::mt19937 random(7);
    struct Live
    {
        unsigned char* p;
        size_t size;
        unsigned char fill;
    };
    std::vector<Live> live;
    for (int step = 0; step < 4000; ++step)
    {
        const int action = static_cast<int>(random() % 3);
        if (action == 0 || live.empty())
        {
            const size_t size = 1 + random() % 3000;
            // Gives alignments of 16, 32, 64 or 128.
            const size_t align = size_t(16) << (random() % 4);
            auto* p = static_cast<unsigned char*>(TlsfMemalign(heap, align, size));
            // A full pool is a normal outcome of random work, so the step is skipped and not
            // failed.
            if (p == nullptr)
                continue;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u);
            // The block may be larger than asked for, so only a lower bound is checked.
            ASSERT_GE(TlsfBlockSize(p), size);
            const auto fill = static_cast<unsigned char>(random());
            std::memset(p, fill, size);
            live.push_back({p, size, fill});
        }
        else
        {
            const size_t index = random() % live.size();
            Live item = live[index];
            for (size_t i = 0; i < item.size; ++i)
                ASSERT_EQ(item.p[i], item.fill);
            if (action == 1)
            {
                TlsfFree(heap, item.p);
                live.erase(live.begin() + static_cast<long>(index));
            }
            else
            {
                const size_t size = 1 + random() % 5000;
                auto* q = static_cast<unsigned char*>(TlsfRealloc(heap, item.p, 16, size));
                // When the heap cannot grow the block, the record keeps its old pointer and size:
                // the old block must still be live and intact, which a later step checks.
                if (q == nullptr)
                    continue;
                for (size_t i = 0; i < std::min(size, item.size); ++i)
                    ASSERT_EQ(q[i], item.fill);
                // Refills the whole block, because the bytes beyond the old size hold nothing
                // known yet.
                std::memset(q, item.fill, size);
                live[index] = {q, size, item.fill};
            }
        }
        if (step % 200 == 0)
        {
            ASSERT_TRUE(TlsfCheck(heap));
        }
    }
    for (const Live& item : live)
        TlsfFree(heap, item.p);
    // Checks the heap once more with nothing live, before the large request that needs one joined
    // block.
    ASSERT_TRUE(TlsfCheck(heap));
    // Everything freed coalesces back into one block that fits almost the whole pool.
    EXPECT_NE(TlsfMemalign(heap, 16, memory.size() * 3 / 4), nullptr);
}

TEST(DynamicHeapAllocatorTest, PoolsLargeAllocationsAndRelease)
{
    const size_t poolSize = 65536;
    DynamicHeapAllocator heap(poolSize, 0, true, nullptr, "heap");

    void* small = heap.Allocate(100, 16);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(heap.GetPoolCount(), 1u);
    EXPECT_EQ(heap.GetReservedMemorySize(), poolSize);
    // A block inside a pool may be rounded up, so this is a lower bound; the two large requests
    // below must report their exact size.
    EXPECT_GE(heap.GetPtrSize(small), 100u);

    // At least the pool size: always its own system block.
    void* whole = heap.Allocate(poolSize, 16);
    EXPECT_EQ(heap.GetPoolCount(), 1u);
    EXPECT_EQ(heap.GetPtrSize(whole), poolSize);
    EXPECT_TRUE(heap.Contains(whole));
    // One pool plus the system block of the same size: 2 * 65536.
    EXPECT_EQ(heap.GetReservedMemorySize(), 2 * poolSize);

    // A quarter of the pool or more: large once the front pool cannot serve it.
    void* fits = heap.Allocate(poolSize / 2, 16);
    EXPECT_EQ(heap.GetPoolCount(), 1u);
    // 24576 bytes, above the quarter mark of 16384. No second pool may be opened for it.
    void* quarter = heap.Allocate(poolSize / 4 + 8192, 16);
    EXPECT_EQ(heap.GetPoolCount(), 1u);
    EXPECT_EQ(heap.GetPtrSize(quarter), poolSize / 4 + 8192);
    EXPECT_TRUE(heap.CheckIntegrity());

    heap.Deallocate(whole);
    heap.Deallocate(quarter);
    // Both blocks are freed, and the reserve is down to the one pool, which stays because small
    // and fits are still live in it.
    EXPECT_EQ(heap.GetReservedMemorySize(), poolSize);
    heap.Deallocate(fits);
    void* moved = heap.Reallocate(small, 3000, 16);
    EXPECT_EQ(heap.GetPoolCount(), 1u);
    // An address the heap does not own is answered with false and changes no count.
    EXPECT_FALSE(heap.TryDeallocate(reinterpret_cast<void*>(uintptr_t(0x10))));
    // The last allocation of a pool returns the pool.
    heap.Deallocate(moved);
    EXPECT_EQ(heap.GetPoolCount(), 0u);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0u);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
}

// Sets up the memory manager before each test body, so tests that make a StackAllocator use TEST_F
// with this fixture.
class StackAllocatorTest : public ::testing::Test
{
protected:
    void SetUp() override { InitManagerOnce(); }
};

TEST_F(StackAllocatorTest, FreedBlocksPopInOrder)
{
    StackAllocator stack(4096, "stack");
    void* first = stack.Allocate(100, 16);
    void* second = stack.Allocate(200, 16);
    void* third = stack.Allocate(300, 16);
    // 100 bytes round up to 112, and the second block's 16-byte header follows, which makes 128.
    EXPECT_EQ(static_cast<char*>(second) - static_cast<char*>(first), 112 + 16);
    // Frees the bottom block while two others lie above it: it is marked free, but its space
    // cannot be taken back yet and the top stays where it was.
    stack.Deallocate(first);
    EXPECT_EQ(stack.GetLastAllocation(), third);
    stack.Deallocate(third);
    EXPECT_EQ(stack.GetLastAllocation(), second);
    stack.Deallocate(second);
    // Popping the second block uncovers the first, which was freed earlier, so both go and the
    // stack is empty.
    EXPECT_EQ(stack.GetLastAllocation(), nullptr);
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(stack.GetNumberOfAllocations(), 0u);
    // The space is whole again.
    EXPECT_EQ(stack.Allocate(8, 16), first);
}

TEST_F(StackAllocatorTest, ReallocateInPlaceAndOverflow)
{
    StackAllocator stack(4096, "stack");
    void* last = stack.Allocate(100, 16);
    // The topmost block grows in place while the stack has room, so its address does not change.
    EXPECT_EQ(stack.Reallocate(last, 2000, 16), last);
    EXPECT_EQ(stack.GetPtrSize(last), 2000u);
    // 5000 bytes cannot fit in a block of 4096, so the request is served from outside it.
    void* over = stack.Allocate(5000, 16);
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(stack.InBlock(over));
    EXPECT_TRUE(stack.IsOverflowAllocation(over));
    EXPECT_EQ(stack.GetOverflowSize(), 5000u);
    EXPECT_EQ(stack.GetPtrSize(over), 5000u);
    void* grown = stack.Reallocate(over, 6000, 16);
    // The old overflow size is replaced and not added to: 6000, not 11000.
    EXPECT_EQ(stack.GetOverflowSize(), 6000u);
    stack.Deallocate(grown);
    EXPECT_EQ(stack.GetOverflowSize(), 0u);
    // A live allocation holds the block as it is.
    stack.FrameMaintenance(false);
    EXPECT_EQ(stack.GetBlockSize(), 4096u);
    stack.Deallocate(last);
    stack.FrameMaintenance(false);
    // With nothing live the block can be replaced. 4096 plus the overflow peak of 6000 is 10096,
    // and 16384 is the next power of two above that.
    EXPECT_EQ(stack.GetBlockSize(), 16384u);
    // Replacing the block also starts the overflow peak again from zero.
    EXPECT_EQ(stack.GetPeakOverflowSize(), 0u);
}

TEST_F(StackAllocatorTest, BlockGrowsAfterOverflow)
{
    struct Case
    {
        size_t block;
        size_t overflow;
        size_t grown;
    };
    // Block and overflow add up to 75776, 1355776 and 2697152 bytes. The first two blocks double,
    // but the last grows from 2 MiB to 3 MiB and not to 4.
    for (const Case& c : {Case{65536, 10240, 131072}, Case{1048576, 307200, 2097152}, Case{2097152, 600000, 3145728}})
    {
        StackAllocator stack(c.block, "stack");
        // Leaves 64 bytes, too few for the next request, so that one must overflow.
        void* filler = stack.Allocate(c.block - 64, 16);
        ASSERT_TRUE(stack.InBlock(filler));
        void* over = stack.Allocate(c.overflow, 16);
        EXPECT_FALSE(stack.InBlock(over));
        EXPECT_EQ(stack.GetPeakOverflowSize(), c.overflow);
        // Maintenance with the overflow block and the filler both live must leave the size alone.
        stack.FrameMaintenance(false);
        EXPECT_EQ(stack.GetBlockSize(), c.block);
        stack.Deallocate(over);
        stack.FrameMaintenance(false);  // still live in the block
        EXPECT_EQ(stack.GetBlockSize(), c.block);
        stack.Deallocate(filler);
        stack.FrameMaintenance(true);
        EXPECT_EQ(stack.GetBlockSize(), c.grown);
        EXPECT_EQ(stack.GetReservedMemorySize(), c.grown);
    }
}

TEST(LinearAllocatorTest, OverflowEdgesAndBlockReuse)
{
    InitManagerOnce();
    const size_t blockSize = 4096;
    ThreadsafeLinearAllocator linear(blockSize, 2, "linear");
    // Starts with one block although two are allowed; the second is made on demand.
    EXPECT_EQ(linear.GetNumBlocks(), 1);

    // size + alignment + 15 reaching the block size overflows.
    void* edge = linear.Allocate(blockSize - 16 - 15, 16);
    EXPECT_TRUE(ThreadsafeLinearAllocator::IsOverflowAllocation(edge));
    EXPECT_EQ(linear.GetOverflowCount(), 1);
    linear.Deallocate(edge);
    EXPECT_EQ(linear.GetOverflowCount(), 0);
    void* below = linear.Allocate(blockSize - 16 - 16, 16);
    EXPECT_FALSE(ThreadsafeLinearAllocator::IsOverflowAllocation(below));
    EXPECT_TRUE(linear.Contains(below));
    EXPECT_EQ(linear.GetPtrSize(below), blockSize - 32);

    // The first block is full: a second one is made; then both are busy.
    void* inSecond = linear.Allocate(3000, 16);
    EXPECT_EQ(linear.GetNumBlocks(), 2);
    EXPECT_FALSE(ThreadsafeLinearAllocator::IsOverflowAllocation(inSecond));
    // The first block is full and the second has only about 1000 bytes left, with no third
    // allowed.
    void* spill = linear.Allocate(3000, 16);
    EXPECT_TRUE(ThreadsafeLinearAllocator::IsOverflowAllocation(spill));
    EXPECT_EQ(linear.GetCurrentBlockIndex(), -1);
    // Even 10 bytes overflow now: with the current index at -1 the space left in the second block
    // is not looked at.
    void* spill2 = linear.Allocate(10, 16);
    EXPECT_TRUE(ThreadsafeLinearAllocator::IsOverflowAllocation(spill2));

    // Freeing the last allocation of a block makes it current again.
    linear.Deallocate(below);
    EXPECT_EQ(linear.GetCurrentBlockIndex(), 0);
    // The freed block starts again from its beginning, so this allocation gets the address that
    // below had.
    void* again = linear.Allocate(64, 16);
    EXPECT_FALSE(ThreadsafeLinearAllocator::IsOverflowAllocation(again));
    EXPECT_EQ(static_cast<char*>(again) - 16, static_cast<char*>(below) - 16);

    // Shrinking and aligned reallocation keep the block.
    EXPECT_EQ(linear.Reallocate(again, 32, 16), again);
    uint32_t marker;
    for (void* p : {again, inSecond, spill, spill2})
        linear.Deallocate(p);
    // Freeing leaves a marker in the 4 bytes below the pointer. It can still be read because the
    // linear allocator keeps its blocks reserved, as the last check shows.
    std::memcpy(&marker, static_cast<char*>(again) - 4, sizeof(marker));
    EXPECT_EQ(marker, ThreadsafeLinearAllocator::kFreedMarker);
    EXPECT_EQ(linear.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(linear.GetReservedMemorySize(), 2 * blockSize);
}
