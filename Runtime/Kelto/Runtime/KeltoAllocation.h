// The collected heap's allocation road: a per-thread cache of free scanned
// blocks by size, filled from the collector many at a time.
//
// Each attached thread keeps, for each size class of the collector's
// granules, slots for a heap block's worth of free blocks taken from the
// collector in one call. The slots are uncollectable scanned memory, so a
// collection sees every cached block as reachable and never hands it to
// another thread. Taking a block clears its slot (a stale one would keep the
// block, and all it comes to point at, alive once it is garbage) and lowers
// the class's count, kept in the thread's own memory; the slots are filled,
// and the change told to an incremental collection, once per refill. A
// thread that detaches drops its slots, and the blocks it cached are
// reclaimed by the next collection like any other garbage. Blocks come from
// the collector cleared but for its link words, which the refill clears.
//
// Scanned blocks are cached from the collector's many-at-once call. It hands
// blocks over as a chain linked through their first words, which it does not
// trace in pointer-free blocks: until they sat in the slots, such a chain
// could be swept by a collection on another thread. The collector keeps its
// own marking of free lists to itself, so pointer-free blocks take its
// thread-local road, but for those taken by hand (below).
#pragma once

#include <cstddef>

namespace Kelto
{
// The largest block the cache serves; larger ones take the collector's
// locked road.
inline constexpr size_t kCachedBlockBytes = 2047;

// A cleared scanned block of `size` bytes, or null when the heap is exhausted.
void* TakeScannedBlock(size_t size);
// A cleared pointer-free block of `size` bytes, or null when the heap is exhausted.
void* TakePointerFreeBlock(size_t size);

// The collector's kinds of the cached blocks: scanned and cleared like its
// own scanned kind (1), or neither, like its pointer-free kind (0); kinds of
// the runtime's own, so that the refill may read their free lists. -1 until
// the first refill makes them (no block is of them before).
int CachedBlockKind(bool pointerFree = false);

// While set (the incremental mode, from the runtime's start), a refill takes
// the blocks the collector's free list holds after it handed out one, under
// one hold of its lock: once the collector tracks changes by hand, its
// many-at-once call hands out a single block, a locked call for every
// object. Pointer-free blocks are cached then too (and only then): none
// leaves the collector's lock but in a slot. A cached block is marked by
// each collection it sits through, so one taken after one lives until the
// next full collection even if it is garbage at once. The collector counts
// only that first block as allocated, so the rest are counted here for the
// pacing of collections, from zero again after each collection.
void TakeManyByHand(bool byHand);
size_t BytesTakenByHand();

// What was allocated since the collector's last collection: its own count
// and the blocks taken by hand beside it.
size_t BytesAllocatedSinceCollection();
// A bound on that (SIZE_MAX: none). The road looks at it where it asks the
// collector for memory (a refill, a block the cache does not serve), not at
// every object, and calls `pastBound` the first time it finds it passed
// since the last collection (or since the bound was set). Whatever grows
// the heap is counted so, memory the collector maps again after it let it
// go included. `pastBound` may only touch atomics: it runs inside
// allocations.
void WatchAllocations(size_t bound, void (*pastBound)());

// ---- Carving ----
// While the calling thread carves (Kelto::BeginCarving), its scanned and
// pointer-free objects of up to kCarvedBlockBytes come one after another out
// of larger collector blocks ("chunks": kCarvedChunkBytes, of two kinds of the
// runtime's own, cleared as they are cut), one chunk open a shelf: one call to the collector
// for about a chunk's worth of objects instead of one a size class and heap
// block. An object never crosses one of the collector's heap blocks, so a
// report of a change at its start covers it as it covers any small block. The
// collector sees only the chunk: it lives while anything points into it and
// is scanned whole (dead neighbours keep what they point at until it goes).
// The chunk's header records where its objects start, so that an interior
// address finds its object (ExtentOf); the collector's GC_base names the chunk.
inline constexpr size_t kCarvedBlockBytes = 1024;
inline constexpr size_t kCarvedChunkBytes = size_t(32) << 10;
// Where a chunk's first object starts: before it, the header (not an object;
// the heap check skips it). Where its last object ends: past it, room that
// may hold what the memory held before (neither scanned nor looked at).
size_t CarvedHeaderBytes();
size_t CarvedEndBytes(const void* chunk);
// A cleared block of `size` bytes (at most kCarvedBlockBytes) cut from the
// thread's open chunk of its shelf, or from the cache when the thread does not
// carve; null when the heap is exhausted.
void* TakeObjectBlock(size_t size, bool pointerFree, bool mayCarve);
// The collector's kinds of the chunks (-1 before the first is made).
int CarvedChunkKind(bool pointerFree = false);
// Makes the cached blocks' and the chunks' kinds, which the first refill or
// chunk would otherwise make under the first-use guard of their table, the
// collector's lock taken inside it (the runtime's start, before any other
// thread allocates: the thread sanitizer's guard wait never answers a stop,
// and the thread that made the kinds may be stopped making them).
void MakeAllocationKinds();
// Pushes the open scanned chunks to the collector's marking, from their
// first object to the end of their last (called where it pushes its roots,
// with its lock held): their owners store into them without a report.
void PushOpenChunks();
// The objects cut from `chunk` (a block of a chunk kind), in address order.
void ForEachCarvedObject(const void* chunk, void (*visit)(void* start, size_t bytes, void* context), void* context);

// The calling thread's cache: made when it attaches, dropped when it detaches.
void CreateAllocationCache();
void DropAllocationCache();
// The blocks the calling thread holds cached (tests).
size_t CachedBlockCount();

// The heap check's list of the scanned blocks the runtime took from the
// collector (Kelto::SetHeapCheck), so that it looks inside those and not
// inside the collector's own records. Listing starts at the first call of
// ListScannedBlocks and never stops; blocks taken before are not listed.
// The others are called with the collector's lock held.
void ListScannedBlocks();
// The heap check's walk of the marked blocks, when marking ends: begun here,
// then every block the collector marked is told to IsListedMarkedBlock
// (true when listed), so that the list keeps exactly those without asking
// the collector for each mark again.
void BeginListedWalk();
bool IsListedMarkedBlock(const void* block);
// Drops the blocks the collector has not marked (run when marking ends, with
// the world stopped: garbage now, and their memory free for the collector's
// own use next).
void DropUnmarkedListedBlocks();
// The runtime's own never-collected scanned blocks (a thread's slots, the
// record of its open chunks, the handle table's chunks) are listed when made
// and taken off the list when given back, with GiveBackUncollectedBlock: the
// collector keeps such a block marked while it is free, with whatever its
// free lists last wrote into it. Both take the collector's lock.
void ListUncollectedBlock(void* block);
void GiveBackUncollectedBlock(void* block);
}  // namespace Kelto
