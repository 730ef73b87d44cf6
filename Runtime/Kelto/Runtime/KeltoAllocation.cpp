#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>
#include <gc/gc_inline.h>
#include <gc/gc_mark.h>

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoAllocation.h"

namespace Kelto
{
namespace detail
{
__thread UnreportedRange t_Unreported = {0, 0};
}  // namespace detail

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

// A shelf's open chunk: objects are cut from `next` up to `blockEnd`, the
// end of the heap block `next` is in (or the chunk's last usable byte).
struct Carver
{
    char* chunk;
    char* next;
    char* blockEnd;
};

// The thread's own memory: not scanned, never read by another thread. Each
// class's slots are an uncollectable, scanned block of their own (under a
// heap block, so that one note of a change covers them), made at the class's
// first refill; so is the record of the open chunks (`openChunks`), which
// keeps them alive while nothing is cut from them yet.
struct ThreadCache
{
    bool open;
    uint32_t carving;
    // The slot of g_OpenChunks the thread's open scanned chunk sits in, or -1.
    int32_t openSlot;
    Carver carvers[kShelves];
    void** openChunks;
    uint16_t counts[kShelves][kCachedGranules + 1];
    void** slots[kShelves][kCachedGranules + 1];
};

thread_local ThreadCache t_Cache = {false, 0, -1, {}, nullptr, {}, {}};

// ---- The heap check's list of blocks ----
// The listed blocks as a bit for the granule each starts at, grouped by the
// 4 KB page it starts in. The heap check asks in the collector's order, a
// heap block's objects one after another, so the page found for the first
// answers the rest from the same few cache lines. An open-addressed set of
// pages. It changes and is read under the collector's lock, and is pruned
// with the world stopped, where no thread may hold the C library's
// allocator: its memory is mapped directly.
constexpr size_t kPageBytes = 4096;
constexpr size_t kPageWords = kPageBytes / kGranuleBytes / 64;
struct ListedPage
{
    uintptr_t page;  // 0 in a free slot
    uint64_t listed[kPageWords];
    // Those of the listed that the heap check's walk found marked.
    uint64_t kept[kPageWords];
};
struct BlockList
{
    ListedPage* slots = nullptr;
    size_t capacity = 0;  // a power of two
    // Pages in slots, those whose blocks were all dropped too: they stay
    // until the set grows.
    size_t count = 0;
    // The page last found and the one last found missing, for the next
    // block of the same heap block.
    ListedPage* last = nullptr;
    uintptr_t missing = 0;
    // The walk's kept bits are this collection's marks.
    bool walked = false;
};
BlockList g_Listed;
std::atomic<bool> g_Listing{false};

ListedPage* MapSlots(size_t capacity)
{
    void* memory =
        mmap(nullptr, capacity * sizeof(ListedPage), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : static_cast<ListedPage*>(memory);
}

// The page's slot, or the free slot it would take.
ListedPage& SlotOf(ListedPage* slots, size_t capacity, uintptr_t page)
{
    size_t i = ((page / kPageBytes) * 0x9E3779B97F4A7C15ull >> 32) & (capacity - 1);
    while (slots[i].page != 0 && slots[i].page != page)
        i = (i + 1) & (capacity - 1);
    return slots[i];
}

bool HoldsBlocks(const ListedPage& p)
{
    uint64_t any = 0;
    for (uint64_t word : p.listed)
        any |= word;
    return any != 0;
}

// Into a fresh mapping of `capacity` slots, with the pages that still hold
// blocks.
void Rebuild(size_t capacity)
{
    ListedPage* fresh = MapSlots(capacity);
    if (fresh == nullptr)
        return;
    size_t count = 0;
    for (size_t i = 0; i < g_Listed.capacity; ++i)
        if (const ListedPage& p = g_Listed.slots[i]; p.page != 0 && HoldsBlocks(p))
        {
            SlotOf(fresh, capacity, p.page) = p;
            ++count;
        }
    if (g_Listed.slots != nullptr)
        munmap(g_Listed.slots, g_Listed.capacity * sizeof(ListedPage));
    g_Listed = BlockList{fresh, capacity, count};
}

// The page's slot, made when missing; null when the set cannot grow.
ListedPage* PageFor(uintptr_t page)
{
    if (g_Listed.last != nullptr && g_Listed.last->page == page)
        return g_Listed.last;
    if (g_Listed.slots == nullptr)
        Rebuild(1024);
    if (g_Listed.slots == nullptr)
        return nullptr;
    ListedPage* p = &SlotOf(g_Listed.slots, g_Listed.capacity, page);
    if (p->page == 0)
    {
        if (2 * (g_Listed.count + 1) > g_Listed.capacity)
        {
            // Emptied pages go first: the same room again when they were
            // most of it.
            size_t holding = 0;
            for (size_t i = 0; i < g_Listed.capacity; ++i)
                holding += g_Listed.slots[i].page != 0 && HoldsBlocks(g_Listed.slots[i]);
            Rebuild(4 * (holding + 1) > g_Listed.capacity ? 2 * g_Listed.capacity : g_Listed.capacity);
            p = &SlotOf(g_Listed.slots, g_Listed.capacity, page);
            if (p->page == 0 && 2 * (g_Listed.count + 1) > g_Listed.capacity)
                return nullptr;
        }
        if (p->page == 0)
        {
            *p = ListedPage{page, {}, {}};
            ++g_Listed.count;
        }
    }
    g_Listed.missing = 0;
    g_Listed.last = p;
    return p;
}

void* ListLocked(void* block)
{
    const auto at = reinterpret_cast<uintptr_t>(block);
    if (ListedPage* p = PageFor(at & ~(kPageBytes - 1)))
    {
        const size_t granule = at % kPageBytes / kGranuleBytes;
        p->listed[granule / 64] |= uint64_t(1) << (granule % 64);
    }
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

// No page is made for a block that was never listed.
void* UnlistLocked(void* block)
{
    if (g_Listed.slots == nullptr)
        return nullptr;
    const auto at = reinterpret_cast<uintptr_t>(block);
    ListedPage& p = SlotOf(g_Listed.slots, g_Listed.capacity, at & ~(kPageBytes - 1));
    if (p.page == (at & ~(kPageBytes - 1)))
    {
        const size_t granule = at % kPageBytes / kGranuleBytes;
        p.listed[granule / 64] &= ~(uint64_t(1) << (granule % 64));
    }
    return nullptr;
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
        List(slots);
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

// ---- Chunks ----
// A chunk begins with the offset past its last object and a bit a granule
// for each object's start; the objects follow. Both are written by the
// owning thread alone (relaxed stores, so that another thread's lookup of an
// object it was handed reads them whole).
constexpr size_t kChunkGranules = kCarvedChunkBytes / kGranuleBytes;
struct ChunkHeader
{
    uint64_t end;
    uint64_t starts[kChunkGranules / 64];
};
constexpr size_t kHeaderBytes = (sizeof(ChunkHeader) + kGranuleBytes - 1) / kGranuleBytes * kGranuleBytes;
// The last granule stays unused: a pointer just past the last object still
// lies inside the chunk (the collector's extra byte is there).
constexpr size_t kChunkUsableBytes = kCarvedChunkBytes - kGranuleBytes;
static_assert(kCarvedBlockBytes + kGranuleBytes <= kBlockBytes - kHeaderBytes);

uint64_t LoadRelaxed(const uint64_t& word)
{
    return std::atomic_ref<const uint64_t>(word).load(std::memory_order_relaxed);
}

void StoreRelaxed(uint64_t& word, uint64_t value)
{
    std::atomic_ref<uint64_t>(word).store(value, std::memory_order_relaxed);
}

std::atomic<int> g_ChunkKinds[kShelves] = {-1, -1};

// A scanned chunk is scanned from its first object to the end of its last:
// neither its header nor the room after its objects, which is cleared only as
// objects are cut from it. Called by the collector with its lock held, on
// any thread: the end is read as the owner last wrote it. What the owner
// cuts after the read (cleared, or reported changed when it is stored into)
// is scanned when its heap block is looked at again as changed.
// It reads what owners may be writing, as the collector's own scan does: the
// thread sanitizer is kept out of it as it is out of the collector. The end
// is read with the atomic built-in here, not LoadRelaxed: GCC inlines no
// instrumented function into one the sanitizer is kept out of, so the
// helper's load would stay a call the sanitizer sees (and reports against
// the owner's clearing of the block).
__attribute__((no_sanitize("thread"))) GC_ms_entry* MarkScannedChunk(GC_word* chunk, GC_ms_entry* top,
                                                                     GC_ms_entry* limit, GC_word)
{
    const uint64_t* endWord = &reinterpret_cast<const ChunkHeader*>(chunk)->end;
    const size_t end = std::min<size_t>(__atomic_load_n(endWord, __ATOMIC_RELAXED), kChunkUsableBytes);
    for (size_t i = kHeaderBytes / sizeof(GC_word); i < end / sizeof(GC_word); ++i)
        top = GC_MARK_AND_PUSH(reinterpret_cast<void*>(chunk[i]), top, limit, reinterpret_cast<void**>(chunk + i));
    return top;
}

int MakeChunkKind(Shelf shelf)
{
    // Cleared by the runtime (ClearBlock), a heap block at a time.
    const GC_word descriptor =
        shelf == kScannedShelf ? GC_MAKE_PROC(GC_new_proc(&MarkScannedChunk), 0) : GC_word(0) | GC_DS_LENGTH;
    const int kind = static_cast<int>(GC_new_kind(GC_new_free_list(), descriptor, 0, 0));
    g_ChunkKinds[shelf].store(kind, std::memory_order_release);
    return kind;
}

int ChunkKind(Shelf shelf)
{
    static const int kinds[kShelves] = {MakeChunkKind(kScannedShelf), MakeChunkKind(kPointerFreeShelf)};
    return kinds[shelf];
}

bool IsChunkKind(int kind)
{
    return kind >= 0 && (kind == g_ChunkKinds[kScannedShelf].load(std::memory_order_acquire) ||
                         kind == g_ChunkKinds[kPointerFreeShelf].load(std::memory_order_acquire));
}

// ---- Open scanned chunks ----
// The threads' open scanned chunks, which the collector scans with the roots
// (PushOpenChunks): their owners store into them without the barrier. The
// slots change under the collector's lock, which its root scans hold; a
// thread with no free slot reports its stores as everyone does.
constexpr size_t kOpenChunkSlots = 64;
char* g_OpenChunks[kOpenChunkSlots];

// The thread's open scanned chunk closes: it is reported changed up to the
// end of its last object before its slot is let go, under one hold of the
// collector's lock, so that a final mark finds its stores either way.
void CloseScannedChunkLocked(ThreadCache& cache)
{
    detail::t_Unreported = {0, 0};
    if (cache.openSlot < 0)
        return;
    char* chunk = g_OpenChunks[cache.openSlot];
    const size_t end = LoadRelaxed(reinterpret_cast<const ChunkHeader*>(chunk)->end);
    for (size_t at = 0; at < end; at += kBlockBytes)
        GC_end_stubborn_change(chunk + at);
    g_OpenChunks[cache.openSlot] = nullptr;
    cache.openSlot = -1;
}

void CloseScannedChunk(ThreadCache& cache)
{
    if (cache.openSlot < 0)
        return;
    GC_alloc_lock();
    CloseScannedChunkLocked(cache);
    GC_alloc_unlock();
}

// The new chunk takes the old one's place (or a free slot).
void OpenScannedChunk(ThreadCache& cache, char* chunk)
{
    GC_alloc_lock();
    int32_t slot = cache.openSlot;
    CloseScannedChunkLocked(cache);
    for (size_t i = 0; slot < 0 && i < kOpenChunkSlots; ++i)
        if (g_OpenChunks[i] == nullptr)
            slot = static_cast<int32_t>(i);
    if (slot >= 0)
    {
        g_OpenChunks[slot] = chunk;
        cache.openSlot = slot;
        detail::t_Unreported = {reinterpret_cast<uintptr_t>(chunk), kCarvedChunkBytes};
    }
    GC_alloc_unlock();
}

// A chunk's heap block is cleared when objects are first cut from it (the
// first with the header), so that the memory is warm for them and a chunk
// that ends early clears no more than it used. Stores of 16 bytes, not the C
// library's memset, whose string instruction for large sizes a profile
// counts byte by byte (kept a loop of stores, not turned into that call).
[[gnu::optimize("no-tree-loop-distribute-patterns")]] void ClearBlock(char* block)
{
    using Granule = long long __attribute__((vector_size(16)));
    auto* at = reinterpret_cast<Granule*>(block);
    const Granule zero = {0, 0};
    for (size_t i = 0; i < kBlockBytes / sizeof(Granule); i += 4)
    {
        at[i] = zero;
        at[i + 1] = zero;
        at[i + 2] = zero;
        at[i + 3] = zero;
    }
}

// The block of `bytes` at the carver's next free byte, its start recorded.
inline void* CutAtNext(Carver& c, size_t bytes)
{
    char* block = c.next;
    c.next = block + bytes;
    auto* header = reinterpret_cast<ChunkHeader*>(c.chunk);
    const size_t granule = static_cast<size_t>(block - c.chunk) / kGranuleBytes;
    uint64_t& word = header->starts[granule / 64];
    StoreRelaxed(word, LoadRelaxed(word) | uint64_t(1) << (granule % 64));
    StoreRelaxed(header->end, static_cast<uint64_t>(c.next - c.chunk));
    return block;
}

// A new open chunk for the shelf, then the block cut from it.
[[gnu::noinline]] void* OpenChunk(ThreadCache& cache, Shelf shelf, size_t bytes)
{
    if (cache.openChunks == nullptr)
    {
        cache.openChunks = static_cast<void**>(GC_MALLOC_UNCOLLECTABLE(kShelves * sizeof(void*)));
        if (cache.openChunks == nullptr)
            return nullptr;
        List(cache.openChunks);
    }
    // The collector adds its byte to the size asked for.
    char* chunk = static_cast<char*>(GC_generic_malloc(kCarvedChunkBytes - 1, ChunkKind(shelf)));
    if (chunk == nullptr)
        return nullptr;
    ClearBlock(chunk);
    if (shelf == kScannedShelf)
    {
        List(chunk);
        OpenScannedChunk(cache, chunk);
    }
    // The chunk stays on this stack until the record names it; the record
    // may have been scanned already in an incremental cycle.
    cache.openChunks[shelf] = chunk;
    GC_end_stubborn_change(cache.openChunks);
    Carver& c = cache.carvers[shelf];
    c.chunk = chunk;
    c.next = chunk + kHeaderBytes;
    c.blockEnd = chunk + kBlockBytes;
    LookAtBound();
    return CutAtNext(c, bytes);
}

// The block cut where the open chunk's current heap block has no room left:
// from the chunk's next heap block, or from a new chunk after the last.
[[gnu::noinline]] void* CarveFurther(ThreadCache& cache, Shelf shelf, size_t bytes)
{
    Carver& c = cache.carvers[shelf];
    if (c.chunk == nullptr || c.blockEnd == c.chunk + kChunkUsableBytes)
        return OpenChunk(cache, shelf, bytes);
    c.next = c.blockEnd;
    ClearBlock(c.next);
    c.blockEnd = std::min(c.blockEnd + kBlockBytes, c.chunk + kChunkUsableBytes);
    return CutAtNext(c, bytes);
}

inline void* Carve(ThreadCache& cache, Shelf shelf, size_t size)
{
    Carver& c = cache.carvers[shelf];
    // At least a granule: an empty block would be the next one's start.
    const size_t bytes = (std::max<size_t>(size, 1) + kGranuleBytes - 1) & ~(kGranuleBytes - 1);
    if (bytes > static_cast<size_t>(c.blockEnd - c.next)) [[unlikely]]
        return CarveFurther(cache, shelf, bytes);
    return CutAtNext(c, bytes);
}

// The object of `chunk` that `offset` lies in: the last start at or before
// it, up to the next start (or the chunk's end). Zero bytes for the header
// and for the room after the last object.
ObjectExtent CarvedExtent(char* chunk, size_t offset)
{
    const auto* header = reinterpret_cast<const ChunkHeader*>(chunk);
    const size_t end = LoadRelaxed(header->end);
    // Just past the last object still names it.
    if (offset == end && end > kHeaderBytes)
        --offset;
    if (offset < kHeaderBytes || offset >= end)
        return {nullptr, 0};
    const size_t granule = offset / kGranuleBytes;
    size_t w = granule / 64;
    uint64_t bits = LoadRelaxed(header->starts[w]) & (~uint64_t(0) >> (63 - granule % 64));
    while (bits == 0)
    {
        if (w == 0)
            return {nullptr, 0};
        bits = LoadRelaxed(header->starts[--w]);
    }
    const size_t start = w * 64 + 63 - static_cast<size_t>(__builtin_clzll(bits));
    const size_t endGranule = end / kGranuleBytes;
    size_t next = endGranule;
    const size_t after = start + 1;
    for (w = after / 64; w < kChunkGranules / 64 && w * 64 < endGranule; ++w)
    {
        bits = LoadRelaxed(header->starts[w]);
        if (w == after / 64)
            bits &= ~uint64_t(0) << (after % 64);
        if (bits != 0)
        {
            next = std::min(next, w * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
            break;
        }
    }
    return {chunk + start * kGranuleBytes, (next - start) * kGranuleBytes};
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

void* TakeObjectBlock(size_t size, bool pointerFree, bool mayCarve)
{
    ThreadCache& cache = t_Cache;
    if (mayCarve && cache.carving != 0 && size <= kCarvedBlockBytes) [[likely]]
        return Carve(cache, pointerFree ? kPointerFreeShelf : kScannedShelf, size);
    return pointerFree ? TakePointerFreeBlock(size) : TakeScannedBlock(size);
}

size_t CarvedHeaderBytes()
{
    return kHeaderBytes;
}

void PushOpenChunks()
{
    for (char* chunk : g_OpenChunks)
        if (chunk != nullptr)
        {
            const size_t end = LoadRelaxed(reinterpret_cast<const ChunkHeader*>(chunk)->end);
            if (end > kHeaderBytes)
                GC_push_all_eager(chunk + kHeaderBytes, chunk + end);
        }
}

size_t CarvedEndBytes(const void* chunk)
{
    return LoadRelaxed(static_cast<const ChunkHeader*>(chunk)->end);
}

void MakeAllocationKinds()
{
    GetCacheKind(kScannedShelf);
    ChunkKind(kScannedShelf);
}

int CarvedChunkKind(bool pointerFree)
{
    return g_ChunkKinds[pointerFree ? kPointerFreeShelf : kScannedShelf].load(std::memory_order_acquire);
}

void ForEachCarvedObject(const void* chunk, void (*visit)(void* start, size_t bytes, void* context), void* context)
{
    char* base = static_cast<char*>(const_cast<void*>(chunk));
    const size_t end = LoadRelaxed(reinterpret_cast<const ChunkHeader*>(base)->end);
    for (size_t offset = kHeaderBytes; offset < end;)
    {
        const ObjectExtent e = CarvedExtent(base, offset);
        if (e.start == nullptr || e.bytes == 0)
            break;
        visit(e.start, e.bytes, context);
        offset = static_cast<size_t>(static_cast<char*>(e.start) - base) + e.bytes;
    }
}

void BeginCarving()
{
    ThreadCache& cache = t_Cache;
    if (cache.open)
        ++cache.carving;
}

void EndCarving()
{
    ThreadCache& cache = t_Cache;
    if (cache.carving == 0 || --cache.carving != 0)
        return;
    // The next work carves scanned objects from chunks of its own. A chunk
    // shared with it would be kept by whatever it keeps, with this work's dead
    // objects in it and all they point at: work after work, each kept by the
    // next. A pointer-free chunk points at nothing, and goes on.
    CloseScannedChunk(cache);
    cache.carvers[kScannedShelf] = Carver{};
    if (cache.openChunks != nullptr)
        cache.openChunks[kScannedShelf] = nullptr;
}

ObjectExtent ExtentOf(const void* p)
{
    if (p == nullptr)
        return {nullptr, 0};
    void* base = GC_base(const_cast<void*>(p));
    if (base == nullptr)
        return {nullptr, 0};
    size_t size = 0;
    const int kind = GC_get_kind_and_size(base, &size);
    if (!IsChunkKind(kind))
        return {base, size};
    return CarvedExtent(static_cast<char*>(base), static_cast<size_t>(static_cast<const char*>(p) - static_cast<char*>(base)));
}

void* ObjectStartOf(const void* p)
{
    return ExtentOf(p).start;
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
    // The cached blocks become garbage with their slots, the open chunks
    // once nothing points into them.
    ThreadCache& cache = t_Cache;
    for (auto& shelf : cache.slots)
        for (void** slots : shelf)
            if (slots != nullptr)
                GiveBackUncollectedBlock(slots);
    CloseScannedChunk(cache);
    if (cache.openChunks != nullptr)
        GiveBackUncollectedBlock(cache.openChunks);
    cache = {false, 0, -1, {}, nullptr, {}, {}};
}

void ListScannedBlocks()
{
    g_Listing.store(true, std::memory_order_relaxed);
}

void ListUncollectedBlock(void* block)
{
    List(block);
}

void GiveBackUncollectedBlock(void* block)
{
    // Off the list first: a collection between the two looks no more into
    // the block, rather than into its free-list link.
    if (g_Listing.load(std::memory_order_relaxed)) [[unlikely]]
        GC_call_with_alloc_lock(&UnlistLocked, block);
    GC_FREE(block);
}

void BeginListedWalk()
{
    g_Listed.walked = g_Listed.count != 0;
}

bool IsListedMarkedBlock(const void* block)
{
    if (g_Listed.count == 0)
        return false;
    const auto at = reinterpret_cast<uintptr_t>(block);
    const uintptr_t page = at & ~(kPageBytes - 1);
    ListedPage* p = g_Listed.last;
    if (p == nullptr || p->page != page)
    {
        if (page == g_Listed.missing)
            return false;
        p = &SlotOf(g_Listed.slots, g_Listed.capacity, page);
        if (p->page != page)
        {
            g_Listed.missing = page;
            return false;
        }
        g_Listed.last = p;
    }
    const size_t granule = at % kPageBytes / kGranuleBytes;
    const uint64_t bit = uint64_t(1) << (granule % 64);
    if ((p->listed[granule / 64] & bit) == 0)
        return false;
    p->kept[granule / 64] |= bit;
    return true;
}

void DropUnmarkedListedBlocks()
{
    if (g_Listed.count == 0)
        return;
    // In place, the mapping kept: a fresh one each collection would have
    // every page of it faulted in again.
    for (size_t i = 0; i < g_Listed.capacity; ++i)
    {
        ListedPage& p = g_Listed.slots[i];
        if (p.page == 0)
            continue;
        for (size_t w = 0; w < kPageWords; ++w)
            if (g_Listed.walked)
            {
                p.listed[w] = p.kept[w];
                p.kept[w] = 0;
            }
            else
                for (uint64_t bits = p.listed[w]; bits != 0; bits &= bits - 1)
                {
                    const size_t granule = w * 64 + static_cast<size_t>(__builtin_ctzll(bits));
                    if (!GC_is_marked(reinterpret_cast<void*>(p.page + granule * kGranuleBytes)))
                        p.listed[w] &= ~(uint64_t(1) << (granule % 64));
                }
    }
    g_Listed.walked = false;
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
