#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>
#include <gc/gc_inline.h>
#include <gc/gc_mark.h>

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>

#include "Runtime/Kelto/Runtime/KeltoAllocation.h"

namespace Kelto
{
namespace
{
constexpr size_t kGranuleBytes = 16;
constexpr size_t kBlockBytes = 4096;  // the collector's heap block: one refill at most
constexpr size_t kCachedGranules = (kCachedBlockBytes + 1) / kGranuleBytes;

// The collector's size class of a request: the runtime makes every interior
// pointer count, so the collector adds one byte to each block (a pointer
// just past the end still names it) and rounds up to whole granules.
constexpr size_t GranulesOf(size_t bytes)
{
    return (bytes + 1 + kGranuleBytes - 1) / kGranuleBytes;
}
static_assert(GranulesOf(kCachedBlockBytes) == kCachedGranules);

constexpr size_t SlotsOf(size_t granules)
{
    return kBlockBytes / (granules * kGranuleBytes);
}

// Scanned blocks, and pointer-free ones (those only taken by hand).
enum Shelf
{
    kScannedShelf,
    kPointerFreeShelf,
    kShelves,
};

// The thread's own memory: not scanned, never read by another thread. Each
// class's slots are an uncollectable, scanned block of their own (under a
// heap block, so that one note of a change covers them), made at the class's
// first refill.
struct ThreadCache
{
    bool open;
    uint16_t counts[kShelves][kCachedGranules + 1];
    void** slots[kShelves][kCachedGranules + 1];
};

thread_local ThreadCache t_Cache = {};

// ---- The heap check's list of blocks ----
// An open-addressed set of block addresses. It changes and is read under the
// collector's lock, and is pruned with the world stopped, where no thread
// may hold the C library's allocator: its memory is mapped directly.
struct BlockList
{
    uintptr_t* slots = nullptr;
    size_t capacity = 0;  // a power of two
    size_t count = 0;
};
BlockList g_Listed;
std::atomic<bool> g_Listing{false};

uintptr_t* MapSlots(size_t capacity)
{
    void* memory = mmap(nullptr, capacity * sizeof(uintptr_t), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : static_cast<uintptr_t*>(memory);
}

size_t SlotOf(uintptr_t block, size_t capacity)
{
    return ((block >> 4) * 0x9E3779B97F4A7C15ull >> 20) & (capacity - 1);
}

// False when the block was listed already.
bool InsertInto(uintptr_t* slots, size_t capacity, uintptr_t block)
{
    size_t i = SlotOf(block, capacity);
    while (slots[i] != 0 && slots[i] != block)
        i = (i + 1) & (capacity - 1);
    if (slots[i] == block)
        return false;
    slots[i] = block;
    return true;
}

// Into a fresh mapping of `capacity` slots, keeping the blocks `keep` accepts.
template <class Keep>
void Rebuild(size_t capacity, Keep keep)
{
    uintptr_t* fresh = MapSlots(capacity);
    if (fresh == nullptr)
        return;
    size_t count = 0;
    for (size_t i = 0; i < g_Listed.capacity; ++i)
        if (uintptr_t block = g_Listed.slots[i]; block != 0 && keep(block))
        {
            InsertInto(fresh, capacity, block);
            ++count;
        }
    if (g_Listed.slots != nullptr)
        munmap(g_Listed.slots, g_Listed.capacity * sizeof(uintptr_t));
    g_Listed = BlockList{fresh, capacity, count};
}

void* ListLocked(void* block)
{
    if (2 * (g_Listed.count + 1) > g_Listed.capacity)
        Rebuild(g_Listed.capacity == 0 ? 4096 : 2 * g_Listed.capacity, [](uintptr_t) { return true; });
    if (g_Listed.slots == nullptr)
        return nullptr;
    if (InsertInto(g_Listed.slots, g_Listed.capacity, reinterpret_cast<uintptr_t>(block)))
        ++g_Listed.count;
    return nullptr;
}

// A chain of blocks linked through their first words, listed in one lock.
void* ListChainLocked(void* chain)
{
    for (void* block = chain; block != nullptr; block = *static_cast<void**>(block))
        ListLocked(block);
    return nullptr;
}

void List(void* block)
{
    if (block != nullptr && g_Listing.load(std::memory_order_relaxed)) [[unlikely]]
        GC_call_with_alloc_lock(&ListLocked, block);
}

// The cache's blocks are of kinds of the runtime's own, so that their free
// lists, linked through their blocks' first words, are the runtime's to read
// under the collector's lock. They are scanned and cleared, or neither, like
// the collector's own scanned and pointer-free kinds.
struct CacheKind
{
    void** freeLists;
    int kind;
};

// The kinds as made, for readers that may not make them (the heap check,
// with the world stopped and the collector's lock held): -1 before.
std::atomic<int> g_MadeKinds[kShelves] = {-1, -1};

CacheKind MakeCacheKind(Shelf shelf)
{
    void** lists = GC_new_free_list();
    const bool scanned = shelf == kScannedShelf;
    const CacheKind made{lists, static_cast<int>(GC_new_kind(lists, GC_DS_LENGTH, scanned, scanned))};
    g_MadeKinds[shelf].store(made.kind, std::memory_order_release);
    return made;
}

const CacheKind& GetCacheKind(Shelf shelf)
{
    static const CacheKind kinds[kShelves] = {MakeCacheKind(kScannedShelf), MakeCacheKind(kPointerFreeShelf)};
    return kinds[shelf];
}

std::atomic<bool> g_TakingManyByHand{false};
// What refills took by hand since the collection numbered
// g_ByHandCollection ended: a count from an earlier collection is stale.
// Two threads that find it stale at once may lose a block or two of count.
std::atomic<size_t> g_BytesTakenByHand{0};
std::atomic<GC_word> g_ByHandCollection{0};

void CountTakenByHand(size_t bytes)
{
    const GC_word collection = GC_get_gc_no();
    if (g_ByHandCollection.load(std::memory_order_relaxed) != collection)
    {
        g_ByHandCollection.store(collection, std::memory_order_relaxed);
        g_BytesTakenByHand.store(bytes, std::memory_order_relaxed);
    }
    else
        g_BytesTakenByHand.fetch_add(bytes, std::memory_order_relaxed);
}

std::atomic<size_t> g_AllocationBound{SIZE_MAX};
std::atomic<void (*)()> g_PastBound{nullptr};
// The collection after which the bound was last told passed.
constexpr GC_word kNotTold = ~GC_word(0);
std::atomic<GC_word> g_BoundToldAfter{kNotTold};

void LookAtBound()
{
    const size_t bound = g_AllocationBound.load(std::memory_order_relaxed);
    if (bound == SIZE_MAX || BytesAllocatedSinceCollection() <= bound)
        return;
    const GC_word collection = GC_get_gc_no();
    if (g_BoundToldAfter.exchange(collection, std::memory_order_relaxed) == collection)
        return;
    if (void (*pastBound)() = g_PastBound.load(std::memory_order_relaxed))
        pastBound();
}

// The blocks left on the kind's free list of `granules` after the
// collector handed out one, moved to `slots` (at most `room`) under one hold
// of its lock: the collector's own many-at-once call hands out a single
// block once it tracks changes by hand. No block leaves the lock but in a
// slot, so pointer-free ones, whose links the collector does not trace, are
// never held by a chain alone. The slots are reported changed before the
// lock is let go, which every step of the collector's marking holds: a final
// mark between the two would find the blocks neither in a chain (their links
// are cleared) nor in slots it rescans, and sweep them while cached.
size_t TakeFreeListByHand(const CacheKind& k, size_t granules, void** slots, size_t room, bool listing)
{
    size_t n = 0;
    GC_alloc_lock();
    void** list = &k.freeLists[granules];
    void* block = *list;
    while (block != nullptr && n < room)
    {
        void* next = *static_cast<void**>(block);
        *static_cast<void**>(block) = nullptr;
        slots[n++] = block;
        if (listing) [[unlikely]]
            ListLocked(block);
        block = next;
    }
    *list = block;
    // Taken from the end: in the list's order, as the collector hands them out.
    for (size_t i = 0, j = n; i + 1 < j; ++i, --j)
        std::swap(slots[i], slots[j - 1]);
    GC_end_stubborn_change(slots);
    GC_alloc_unlock();
    return n;
}

[[gnu::noinline]] void* Refill(ThreadCache& cache, Shelf shelf, size_t granules)
{
    void**& slots = cache.slots[shelf][granules];
    if (slots == nullptr)
    {
        slots = static_cast<void**>(GC_MALLOC_UNCOLLECTABLE(SlotsOf(granules) * sizeof(void*)));
        if (slots == nullptr)
            return nullptr;
    }
    const CacheKind& k = GetCacheKind(shelf);
    size_t n = 0;
    void* chain = nullptr;
    if (shelf == kPointerFreeShelf || g_TakingManyByHand.load(std::memory_order_relaxed))
    {
        // The collector adds its byte to the size asked for.
        chain = GC_generic_malloc(granules * kGranuleBytes - 1, k.kind);
        if (chain == nullptr)
            return nullptr;
        const bool listing = shelf == kScannedShelf && g_Listing.load(std::memory_order_relaxed);
        if (listing) [[unlikely]]
            List(chain);
        // The collector may round a size up to a larger class (as many of
        // them fill a heap block): its list is the one it filled.
        const size_t taken = GC_size(chain) / kGranuleBytes;
        n = TakeFreeListByHand(k, taken, slots, SlotsOf(taken), listing);
        // The collector counted the first block only.
        CountTakenByHand(n * taken * kGranuleBytes);
        cache.counts[shelf][granules] = static_cast<uint16_t>(n);
        LookAtBound();
        return chain;
    }
    else
    {
        // This call takes the size of the whole block, the collector's byte
        // included (as its own thread-local lists give it). The chain is
        // traced from its head, which stays on this stack until every block
        // sits in a slot.
        GC_generic_malloc_many(granules * kGranuleBytes, k.kind, &chain);
        if (chain == nullptr)
            return nullptr;
        if (g_Listing.load(std::memory_order_relaxed)) [[unlikely]]
            GC_call_with_alloc_lock(&ListChainLocked, chain);
        // Each link is cleared as the chain is walked, so that no cached
        // block names another (one taken would be kept alive by it). The
        // rest of the chain stays traced from `next`. A chain never holds
        // more than a heap block's worth; a longer one's rest would be
        // garbage, not lost.
        void* next = *static_cast<void**>(chain);
        *static_cast<void**>(chain) = nullptr;
        while (next != nullptr && n < SlotsOf(granules))
        {
            void* block = next;
            next = *static_cast<void**>(block);
            *static_cast<void**>(block) = nullptr;
            slots[n++] = block;
        }
    }
    // Taken from the end: in the chain's order, as the collector's own
    // lists hand them out.
    for (size_t i = 0, j = n; i + 1 < j; ++i, --j)
        std::swap(slots[i], slots[j - 1]);
    cache.counts[shelf][granules] = static_cast<uint16_t>(n);
    // The slots may have been scanned already in an incremental cycle: they
    // must be looked at again, or the new blocks are swept while cached.
    GC_end_stubborn_change(slots);
    LookAtBound();
    return chain;
}

inline void* Take(ThreadCache& cache, Shelf shelf, size_t granules)
{
    void* block;
    const uint16_t n = cache.counts[shelf][granules];
    if (n == 0) [[unlikely]]
    {
        block = Refill(cache, shelf, granules);
        if (block == nullptr)
            return nullptr;
    }
    else
    {
        cache.counts[shelf][granules] = static_cast<uint16_t>(n - 1);
        // The slot is cleared: a stale one would keep the block, and all
        // that it comes to point at, alive after it is garbage. Clearing a
        // reference needs no note to an incremental collection; the block
        // is on this stack now, and each slot names its block directly.
        void*& slot = cache.slots[shelf][granules][n - 1];
        block = slot;
        slot = nullptr;
    }
    return block;
}
}  // namespace

void* TakeScannedBlock(size_t size)
{
    ThreadCache& cache = t_Cache;
    // The size is looked at before its class, which would wrap near the top.
    if (!cache.open || size > kCachedBlockBytes) [[unlikely]]
    {
        void* block = GC_MALLOC(size);
        List(block);
        LookAtBound();
        return block;
    }
    return Take(cache, kScannedShelf, GranulesOf(size));
}

void* TakePointerFreeBlock(size_t size)
{
    ThreadCache& cache = t_Cache;
    void* block;
    // Cached only when taken by hand; what is left cached after a load is
    // handed out after it too.
    if (cache.open && size <= kCachedBlockBytes &&
        (cache.counts[kPointerFreeShelf][GranulesOf(size)] != 0 || g_TakingManyByHand.load(std::memory_order_relaxed)))
        block = Take(cache, kPointerFreeShelf, GranulesOf(size));
    else
    {
        block = GC_MALLOC_ATOMIC(size);
        LookAtBound();
    }
    if (block != nullptr)
        std::memset(block, 0, size);
    return block;
}

int CachedBlockKind(bool pointerFree)
{
    return g_MadeKinds[pointerFree ? kPointerFreeShelf : kScannedShelf].load(std::memory_order_acquire);
}

void TakeManyByHand(bool byHand)
{
    g_TakingManyByHand.store(byHand, std::memory_order_relaxed);
}

size_t BytesTakenByHand()
{
    if (g_ByHandCollection.load(std::memory_order_relaxed) != GC_get_gc_no())
        return 0;
    return g_BytesTakenByHand.load(std::memory_order_relaxed);
}

size_t BytesAllocatedSinceCollection()
{
    return GC_get_bytes_since_gc() + BytesTakenByHand();
}

void WatchAllocations(size_t bound, void (*pastBound)())
{
    g_PastBound.store(pastBound, std::memory_order_relaxed);
    g_AllocationBound.store(bound, std::memory_order_relaxed);
    g_BoundToldAfter.store(kNotTold, std::memory_order_relaxed);
}

void CreateAllocationCache()
{
    t_Cache.open = true;
}

void DropAllocationCache()
{
    // The cached blocks become garbage with their slots.
    ThreadCache& cache = t_Cache;
    for (auto& shelf : cache.slots)
        for (void** slots : shelf)
            if (slots != nullptr)
                GC_FREE(slots);
    cache = {};
}

void ListScannedBlocks()
{
    g_Listing.store(true, std::memory_order_relaxed);
}

bool IsListedBlock(const void* block)
{
    if (g_Listed.count == 0)
        return false;
    const auto key = reinterpret_cast<uintptr_t>(block);
    for (size_t i = SlotOf(key, g_Listed.capacity);; i = (i + 1) & (g_Listed.capacity - 1))
    {
        if (g_Listed.slots[i] == key)
            return true;
        if (g_Listed.slots[i] == 0)
            return false;
    }
}

void DropUnmarkedListedBlocks()
{
    if (g_Listed.count != 0)
        Rebuild(g_Listed.capacity, [](uintptr_t block) { return GC_is_marked(reinterpret_cast<void*>(block)) != 0; });
}

size_t CachedBlockCount()
{
    size_t count = 0;
    for (const auto& shelf : t_Cache.counts)
        for (uint16_t n : shelf)
            count += n;
    return count;
}
}  // namespace Kelto
