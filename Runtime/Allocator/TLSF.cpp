/*
 * Hands out blocks of varying size from one memory range by keeping the free ones in lists by size
 * class, with two levels of bitmaps that lead to a fitting list without a search. Block headers
 * form a physical chain that ends in a used block of size 0. Allocation unlinks a block, cuts off
 * the tail it does not need and marks it used; freeing merges a block with its free neighbours
 * before listing it. A block's list follows from its size, so a free block must be unlinked before
 * its size changes.
 */
#include "Runtime/Allocator/TLSF.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "Runtime/Utilities/Align.h"

namespace
{
constexpr size_t kAlign = 16;
constexpr int kSlLog2 = 5;
constexpr int kSlCount = 1 << kSlLog2;
constexpr int kFlShift = kSlLog2 + 4;  // log2(kAlign)
constexpr int kFlMax = 40;
// Comes to 40 - 9 + 1 = 32, so one 32-bit word holds a bit for each first-level class.
constexpr int kFlCount = kFlMax - kFlShift + 1;
constexpr size_t kSmallBlock = size_t(1) << kFlShift;

constexpr size_t kFreeBit = 1;
// Describes the physically preceding block, so that TlsfFree can decide on a backward merge from
// the freed block's own header.
constexpr size_t kPrevFreeBit = 2;
constexpr size_t kSizeMask = ~size_t(15);

// The first two fields are the header of every block. The links lie in the payload and mean
// something only while the block is free; in a used block those bytes belong to the caller.
struct Block
{
    Block* prevPhys;
    size_t sizeAndFlags;  // payload bytes, a multiple of 16, with the flag bits
    Block* nextFree;      // the free links overlay the payload
    Block* prevFree;
};

constexpr size_t kHeader = 2 * sizeof(void*);
constexpr size_t kMinPayload = 2 * sizeof(void*);
// Keeps block sizes below 2^39, so the highest first-level index Mapping gives is 38 - 8 = 30,
// inside the table.
constexpr size_t kMaxBlock = size_t(1) << (kFlMax - 1);
static_assert(kHeader == kAlign, "payloads follow the header at block alignment");

inline size_t SizeOf(const Block* b)
{
    return b->sizeAndFlags & kSizeMask;
}
inline bool IsFree(const Block* b)
{
    return (b->sizeAndFlags & kFreeBit) != 0;
}
// Keeps the flag bits already in the word. A header laid over old payload bytes must therefore
// have sizeAndFlags cleared first, and size must be a multiple of 16 or it would spill into the
// flags.
inline void SetSize(Block* b, size_t size)
{
    b->sizeAndFlags = size | (b->sizeAndFlags & ~kSizeMask);
}
inline Block* NextPhys(const Block* b)
{
    return reinterpret_cast<Block*>(reinterpret_cast<char*>(const_cast<Block*>(b)) + kHeader + SizeOf(b));
}
inline void* Payload(Block* b)
{
    return reinterpret_cast<char*>(b) + kHeader;
}
inline Block* FromPayload(const void* p)
{
    return reinterpret_cast<Block*>(const_cast<char*>(static_cast<const char*>(p)) - kHeader);
}
// Rounds down, so 1040 gives 10. x must not be 0.
inline int Log2(size_t x)
{
    return static_cast<int>(sizeof(size_t) * 8 - 1) - std::countl_zero(x);
}

// Below 512 the classes are 16 bytes apart, so 48 maps to fl 0, sl 3. From 512 up, each power of
// two is cut into 32 equal classes: for 1040, f is 10, 1040 >> 5 is 32, the XOR drops the leading
// bit to give sl 0, and fl is 2.
void Mapping(size_t size, int* fl, int* sl)
{
    if (size < kSmallBlock)
    {
        *fl = 0;
        *sl = static_cast<int>(size / (kSmallBlock / kSlCount));
    }
    else
    {
        const int f = Log2(size);
        *sl = static_cast<int>((size >> (f - kSlLog2)) ^ (size_t(1) << kSlLog2));
        *fl = f - (kFlShift - 1);
    }
}
}

// A bit in slBitmap[fl] is set exactly when that list has a block, and a bit in flBitmap exactly
// when slBitmap[fl] is not 0. InsertFree and RemoveFree keep this up, and TakeFree reads list
// heads on the strength of it.
struct TlsfHeap
{
    uint32_t flBitmap;
    uint32_t slBitmap[kFlCount];
    Block* lists[kFlCount][kSlCount];
    Block* first;
};

namespace
{
void InsertFree(TlsfHeap* h, Block* b)
{
    int fl, sl;
    Mapping(SizeOf(b), &fl, &sl);
    Block* head = h->lists[fl][sl];
    b->nextFree = head;
    b->prevFree = nullptr;
    if (head != nullptr)
        head->prevFree = b;
    h->lists[fl][sl] = b;
    h->flBitmap |= 1u << fl;
    h->slBitmap[fl] |= 1u << sl;
}

// Finds the list from the block's present size, so it has to run before a merge changes that size.
// The flags stay as they are: the block still reads as free until MarkUsed.
void RemoveFree(TlsfHeap* h, Block* b)
{
    int fl, sl;
    Mapping(SizeOf(b), &fl, &sl);
    if (b->prevFree != nullptr)
        b->prevFree->nextFree = b->nextFree;
    else
        h->lists[fl][sl] = b->nextFree;
    if (b->nextFree != nullptr)
        b->nextFree->prevFree = b->prevFree;
    if (h->lists[fl][sl] == nullptr)
    {
        h->slBitmap[fl] &= ~(1u << sl);
        if (h->slBitmap[fl] == 0)
            h->flBitmap &= ~(1u << fl);
    }
}

void MarkFree(Block* b)
{
    b->sizeAndFlags |= kFreeBit;
    NextPhys(b)->sizeAndFlags |= kPrevFreeBit;
    NextPhys(b)->prevPhys = b;
}

// Reaches the successor through the block's size, so any split must come first.
void MarkUsed(Block* b)
{
    b->sizeAndFlags &= ~kFreeBit;
    NextPhys(b)->sizeAndFlags &= ~kPrevFreeBit;
}

// Finds and unlinks a free block of at least size bytes.
Block* TakeFree(TlsfHeap* h, size_t size)
{
    // Rounds up to the next class boundary, because a class holds a range of sizes and its head
    // could be too small. 1040 becomes 1071 and maps to the class from 1056 to 1087, where every
    // block fits. Small classes hold a single size and need no rounding.
    if (size >= kSmallBlock)
        size += (size_t(1) << (Log2(size) - kSlLog2)) - 1;
    if (size >= kMaxBlock)
        return nullptr;
    int fl, sl;
    Mapping(size, &fl, &sl);
    uint32_t slMap = h->slBitmap[fl] & (~0u << sl);
    if (slMap == 0)
    {
        // Any block of a higher first-level class is big enough, so the lowest one set will do.
        // The test on fl avoids a shift by 32, which is undefined.
        const uint32_t flMap = fl + 1 < 32 ? h->flBitmap & (~0u << (fl + 1)) : 0;
        if (flMap == 0)
            return nullptr;
        fl = std::countr_zero(flMap);
        slMap = h->slBitmap[fl];
    }
    sl = std::countr_zero(slMap);
    Block* b = h->lists[fl][sl];
    RemoveFree(h, b);
    return b;
}

// Coalesces a free physical successor into b, then points the block after b back at it.
void AbsorbFreeSuccessor(TlsfHeap* h, Block* b)
{
    Block* next = NextPhys(b);
    if (IsFree(next))
    {
        RemoveFree(h, next);
        SetSize(b, SizeOf(b) + kHeader + SizeOf(next));
    }
    NextPhys(b)->prevPhys = b;
}

// Cuts the tail off a used or unlinked block when it is big enough to stand alone.
void SplitTail(TlsfHeap* h, Block* b, size_t size)
{
    const size_t have = SizeOf(b);
    // The rest needs a header and room for its two links. With 112 bytes and 64 wanted, a 32-byte
    // block is cut off; with 80 and 64 wanted, the caller keeps all 80.
    if (have < size + kHeader + kMinPayload)
        return;
    auto* rest = reinterpret_cast<Block*>(reinterpret_cast<char*>(b) + kHeader + size);
    rest->sizeAndFlags = 0;
    SetSize(rest, have - size - kHeader);
    rest->prevPhys = b;
    SetSize(b, size);
    // Matters when TlsfRealloc shrinks a used block whose successor is free: the rest must merge
    // with it, or two free blocks would be neighbours.
    AbsorbFreeSuccessor(h, rest);
    MarkFree(rest);
    InsertFree(h, rest);
}

size_t Adjust(size_t size)
{
    // A size of 0 becomes 16, since a block of size 0 would read as the end of the chain.
    size = AlignUp(size == 0 ? 1 : size, kAlign);
    return size < kMinPayload ? kMinPayload : size;
}
}

size_t TlsfOverhead()
{
    return AlignUp(sizeof(TlsfHeap), kAlign);
}

TlsfHeap* TlsfCreate(void* memory, size_t bytes)
{
    const uintptr_t start = AlignUp(reinterpret_cast<uintptr_t>(memory), kAlign);
    const size_t lost = start - reinterpret_cast<uintptr_t>(memory);
    // Covers the alignment loss, the control data, one smallest block and the sentinel's header.
    // Checking it first also keeps the subtractions below from wrapping.
    const size_t needed = lost + TlsfOverhead() + 2 * kHeader + kMinPayload;
    if (bytes < needed)
        return nullptr;
    auto* h = reinterpret_cast<TlsfHeap*>(start);
    std::memset(h, 0, sizeof(TlsfHeap));
    const size_t usable = (bytes - lost - TlsfOverhead()) & ~(kAlign - 1);
    auto* first = reinterpret_cast<Block*>(start + TlsfOverhead());
    size_t payload = usable - 2 * kHeader;
    if (payload >= kMaxBlock)
        payload = kMaxBlock - kAlign;
    first->prevPhys = nullptr;
    first->sizeAndFlags = 0;
    SetSize(first, payload);
    // Stops NextPhys walks and forward merges at the end of the memory. Only its header fits
    // there, so it must never be marked free or listed.
    Block* sentinel = NextPhys(first);
    sentinel->sizeAndFlags = 0;  // used, size 0
    sentinel->prevPhys = first;
    h->first = first;
    MarkFree(first);
    InsertFree(h, first);
    return h;
}

// Nothing to release, as the heap lives wholly in the caller's memory.
void TlsfDestroy(TlsfHeap*)
{
}

void* TlsfMemalign(TlsfHeap* h, size_t align, size_t size)
{
    if (size >= kMaxBlock)
        return nullptr;
    const size_t adjusted = Adjust(size);
    if (align <= kAlign)
    {
        Block* b = TakeFree(h, adjusted);
        if (b == nullptr)
            return nullptr;
        SplitTail(h, b, adjusted);
        MarkUsed(b);
        return Payload(b);
    }
    // Room for the worst leading gap, which must itself hold a free block.
    const size_t minGap = kHeader + kMinPayload;
    Block* b = TakeFree(h, adjusted + align + minGap);
    if (b == nullptr)
        return nullptr;
    const uintptr_t payload = reinterpret_cast<uintptr_t>(Payload(b));
    uintptr_t aligned = AlignUp(payload, align);
    // A gap too small for a free block is pushed to a later boundary. With align 64 and a payload
    // 48 past a boundary, the first gap of 16 is below 32, so the next try gives 80.
    if (aligned != payload && aligned - payload < minGap)
        aligned = AlignUp(payload + minGap, align);
    const size_t gap = aligned - payload;
    if (gap != 0)
    {
        // The leading part becomes a free block of its own.
        auto* moved = reinterpret_cast<Block*>(reinterpret_cast<char*>(b) + gap);
        // The new header sits gap bytes after the old one, which puts its payload exactly at
        // aligned. Its size is read from b before b is cut down.
        moved->sizeAndFlags = 0;
        SetSize(moved, SizeOf(b) - gap);
        moved->prevPhys = b;
        NextPhys(moved)->prevPhys = moved;
        SetSize(b, gap - kHeader);
        Block* prev = (b->sizeAndFlags & kPrevFreeBit) != 0 ? b->prevPhys : nullptr;
        if (prev != nullptr)
        {
            // Give the gap to the free block in front instead.
            RemoveFree(h, prev);
            SetSize(prev, SizeOf(prev) + kHeader + SizeOf(b));
            moved->prevPhys = prev;
            b = prev;
        }
        MarkFree(b);
        InsertFree(h, b);
        b = moved;
        b->sizeAndFlags |= kPrevFreeBit;
    }
    SplitTail(h, b, adjusted);
    MarkUsed(b);
    return Payload(b);
}

void TlsfFree(TlsfHeap* h, void* p)
{
    if (p == nullptr)
        return;
    Block* b = FromPayload(p);
    if ((b->sizeAndFlags & kPrevFreeBit) != 0)
    {
        Block* prev = b->prevPhys;
        RemoveFree(h, prev);
        SetSize(prev, SizeOf(prev) + kHeader + SizeOf(b));
        b = prev;
    }
    AbsorbFreeSuccessor(h, b);
    MarkFree(b);
    InsertFree(h, b);
}

size_t TlsfBlockSize(const void* p)
{
    return p != nullptr ? SizeOf(FromPayload(p)) : 0;
}

// Tries to stay in place, taking in a free successor if that gives enough room, and moves only
// after that. On a failed move p stays valid with its contents.
void* TlsfRealloc(TlsfHeap* h, void* p, size_t align, size_t size)
{
    if (p == nullptr)
        return TlsfMemalign(h, align, size);
    if (size == 0)
    {
        TlsfFree(h, p);
        return nullptr;
    }
    if (size >= kMaxBlock)
        return nullptr;
    Block* b = FromPayload(p);
    const size_t adjusted = Adjust(size);
    const size_t current = SizeOf(b);
    Block* next = NextPhys(b);
    const size_t combined = IsFree(next) ? current + kHeader + SizeOf(next) : current;
    if (adjusted > current && adjusted <= combined)
    {
        // Takes the whole successor; SplitTail then returns the surplus. With 64 bytes, a free
        // successor of 128 and 112 needed, the merged 208 are split into 112 and a free block of
        // 80.
        RemoveFree(h, next);
        SetSize(b, combined);
        NextPhys(b)->prevPhys = b;
        NextPhys(b)->sizeAndFlags &= ~kPrevFreeBit;
    }
    if (adjusted <= SizeOf(b))
    {
        SplitTail(h, b, adjusted);
        return p;
    }
    void* moved = TlsfMemalign(h, align, size);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, p, current < size ? current : size);
    TlsfFree(h, p);
    return moved;
}

// Walks the physical chain first, then the lists, since each can be wrong while the other looks
// right.
bool TlsfCheck(TlsfHeap* h)
{
    bool prevFree = false;
    Block* prev = nullptr;
    for (Block* b = h->first;; b = NextPhys(b))
    {
        if (b->prevPhys != prev)
            return false;
        if (((b->sizeAndFlags & kPrevFreeBit) != 0) != prevFree)
            return false;
        if (SizeOf(b) == 0)
            break;  // the sentinel
        if (IsFree(b))
        {
            if (prevFree)
                return false;  // two free neighbours should have merged
            int fl, sl;
            Mapping(SizeOf(b), &fl, &sl);
            if ((h->slBitmap[fl] & (1u << sl)) == 0 || (h->flBitmap & (1u << fl)) == 0)
                return false;
        }
        prevFree = IsFree(b);
        prev = b;
    }
    for (int fl = 0; fl < kFlCount; ++fl)
        for (int sl = 0; sl < kSlCount; ++sl)
        {
            const bool listed = h->lists[fl][sl] != nullptr;
            if (listed != ((h->slBitmap[fl] & (1u << sl)) != 0))
                return false;
            for (Block* b = h->lists[fl][sl]; b != nullptr; b = b->nextFree)
            {
                int f, s;
                Mapping(SizeOf(b), &f, &s);
                if (!IsFree(b) || f != fl || s != sl)
                    return false;
            }
        }
    return true;
}

void TlsfWalk(TlsfHeap* h, TlsfWalker walker, void* user)
{
    // The step to the next block is read after the walker returns, so the walker must not free or
    // resize blocks.
    for (Block* b = h->first; SizeOf(b) != 0; b = NextPhys(b))
        walker(Payload(b), SizeOf(b), !IsFree(b), user);
}
