/*
 * Runs eight threads of mixed allocation, reallocation and freeing against the one memory manager
 * and looks for overwritten bytes and leftover blocks. Each block is filled with one byte value
 * that is checked before the block is released, so two blocks that overlap show up as damage.
 * Workers free most of their own blocks and pass the rest, under kMemTempJobAlloc, to a second set
 * of threads. Damage is counted in an atomic and judged after the joins.
 */
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"
#include "Tests/Runtime/Core/AllocatorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace
{
// A record of one live block. It does not free anything itself; whoever holds the record frees p
// under the same label it was allocated with.
struct Block
{
    unsigned char* p;
    size_t size;
    MemLabelId label;
    unsigned char fill;
};

bool Intact(const Block& b)
{
    for (size_t i = 0; i < b.size; ++i)
        if (b.p[i] != b.fill)
            return false;
    return true;
}

// One worker: a stack of temporary blocks freed mostly in reverse, plus
// heap blocks under several labels freed in random order, some reallocated.
// Blocks under TempJobAlloc are handed to the next worker to free.
void Work(unsigned seed, std::vector<Block>* handOff, std::atomic<int>* damaged)
{
    // Comes before the thread's first labelled allocation and pairs with ThreadCleanup at the end.
    GetMemoryManager().ThreadInitialize(0);
    // A fixed seed per worker makes its sequence of steps repeatable, though not how the threads
    // interleave.
    std::mt19937 random(seed);
    const MemLabelId labels[] = {kMemDefault, kMemBaseObject, kMemTexture, kMemProfiler, kMemNewDelete,
                                 kMemTempJobAlloc, kMemFont};
    std::vector<Block> heap;
    std::vector<Block> temp;
    for (int step = 0; step < 3000; ++step)
    {
        // Rolls 0 to 2 allocate a temporary block, 3 and 4 free one, 5 to 7 allocate a heap block,
        // 8 grows one and 9 frees one. With no temporary block left, 3 and 4 allocate on the heap
        // instead.
        const unsigned roll = random() % 10;
        const size_t size = 16u << (random() % 13);  // 16 B to 64 KiB
        const auto fill = static_cast<unsigned char>(random());
        if (roll < 3)
        {
            auto* p = static_cast<unsigned char*>(malloc_internal(size, 16, kMemTempAlloc, 0, "", __LINE__));
            std::memset(p, fill, size);
            temp.push_back({p, size, kMemTempAlloc, fill});
        }
        else if (roll < 5 && !temp.empty())
        {
            // Mostly the newest, sometimes one below it.
            const size_t index = temp.size() - 1 - (random() % 4 == 0 ? random() % temp.size() : 0);
            if (!Intact(temp[index]))
                damaged->fetch_add(1);
            free_alloc_internal(temp[index].p, kMemTempAlloc);
            // erase keeps the remaining records in allocation order, which the choice of the
            // newest block and the final reverse pass rely on.
            temp.erase(temp.begin() + static_cast<long>(index));
        }
        else if (roll < 8)
        {
            const MemLabelId label = labels[random() % 7];
            auto* p = static_cast<unsigned char*>(malloc_internal(size, 16, label, 0, "", __LINE__));
            std::memset(p, fill, size);
            heap.push_back({p, size, label, fill});
        }
        else if (!heap.empty())
        {
            const size_t index = random() % heap.size();
            Block b = heap[index];
            if (!Intact(b))
                damaged->fetch_add(1);
            // Blocks under kMemTempJobAlloc are not grown; a roll of 8 frees them as 9 does.
            if (roll == 8 && b.label != kMemTempJobAlloc)
            {
                const size_t grown = b.size * 2;
                auto* q = static_cast<unsigned char*>(realloc_internal(b.p, grown, 16, b.label, 0, "", __LINE__));
                std::memset(q, b.fill, grown);
                heap[index] = {q, grown, b.label, b.fill};
            }
            else
            {
                free_alloc_internal(b.p, b.label);
                heap.erase(heap.begin() + static_cast<long>(index));
            }
        }
        if (step % 500 == 0)
            GetMemoryManager().ThreadTempAllocFrameMaintenance();
    }
    // Checks all temporary blocks before freeing the first, so a free that writes into a neighbour
    // cannot be mistaken for earlier damage.
    for (const Block& b : temp)
    {
        if (!Intact(b))
            damaged->fetch_add(1);
    }
    for (auto it = temp.rbegin(); it != temp.rend(); ++it)
        free_alloc_internal(it->p, kMemTempAlloc);
    for (const Block& b : heap)
    {
        if (!Intact(b))
            damaged->fetch_add(1);
        if (b.label == kMemTempJobAlloc)
            handOff->push_back(b);
        else
            free_alloc_internal(b.p, b.label);
    }
    // The temporary blocks are gone by now, but handed-off blocks outlive this thread.
    GetMemoryManager().ThreadCleanup();
}
}

TEST(AllocatorStressTest, EightThreadsKeepEveryBlockIntact)
{
    InitManagerOnce();
    MemoryManager& manager = GetMemoryManager();
    BaseAllocator* defaultAllocator = manager.GetAllocator(kMemDefault);
    // The manager may already hold blocks from elsewhere, so the test compares with this starting
    // count and not with zero.
    const size_t defaultCount = defaultAllocator->GetNumberOfAllocations();
    const size_t gfxCount = manager.GetAllocator(kMemTexture)->GetNumberOfAllocations();

    constexpr int kThreads = 8;
    std::vector<std::vector<Block>> handOffs(kThreads);
    std::atomic<int> damaged{0};
    std::vector<std::thread> threads;
    // handOffs has its full size before the first thread starts, so these pointers stay valid, and
    // each worker writes to its own vector without a lock.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(Work, 1000u + static_cast<unsigned>(i), &handOffs[static_cast<size_t>(i)], &damaged);
    for (auto& t : threads)
        t.join();

    // Linear blocks may be freed on any thread.
    std::vector<std::thread> freers;
    for (int i = 0; i < kThreads; ++i)
        freers.emplace_back([&handOffs, &damaged, i] {
            // Freer i takes the list of worker i + 1, and freer 7 wraps round to list 0, so each
            // list is freed once.
            for (const Block& b : handOffs[static_cast<size_t>((i + 1) % kThreads)])
            {
                if (!Intact(b))
                    damaged.fetch_add(1);
                free_alloc_internal(b.p, b.label);
            }
        });
    for (auto& t : freers)
        t.join();

    EXPECT_EQ(damaged.load(), 0);
    EXPECT_EQ(defaultAllocator->GetNumberOfAllocations(), defaultCount);
    EXPECT_EQ(manager.GetAllocator(kMemTexture)->GetNumberOfAllocations(), gfxCount);
    auto* linear = static_cast<ThreadsafeLinearAllocator*>(manager.GetAllocator(kMemTempJobAlloc));
    // Both must be back at zero: each linear block, whether it overflowed or not, has been freed
    // by now.
    EXPECT_EQ(linear->GetOverflowCount(), 0);
    EXPECT_EQ(linear->GetAllocatedMemorySize(), 0u);
}
