#include "Runtime/Allocator/LudraDefaultAllocator.h"

#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/AsanPoisoning.h"
#include "Runtime/Allocator/LowLevelDefaultAllocator.h"

#include <pthread.h>
#include <sys/mman.h>

#include <array>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define LUDRA_NO_ASAN __attribute__((no_sanitize_address))
#else
#define LUDRA_NO_ASAN
#endif

// How the slot range works.
//
// One range of address space is reserved for the whole process and cut into
// one region per size class (64 B to 224 KiB, four classes per doubling), so a
// slot's class is its offset in the range shifted down. A slot starts with a
// 16-byte prefix; the raw block of AllocationHeader follows it, so the caller
// sees the same header, gap and alignment as for a system block. While a slot
// is handed out, prefix word 0 holds the caller's pointer mixed with the
// owning allocator's key: that answers "is this one of mine" for any pointer
// in the range without a table, and tells the allocators sharing the range
// apart. A free slot has word 0 zero and links the next free slot in word 1.
//
// Free slots are cached per thread and class; a thread takes and returns them
// in batches from the class's central list, the only place with a lock. Slots
// freed on another thread than the one that took them simply join the freeing
// thread's cache. Memory of the range is never returned to the system.
//
// Counts (requested bytes, allocations) are kept per thread and allocator in
// the thread's state, written only by that thread and summed under the
// registry lock when read; a finished thread folds its counts into the
// allocator's retired totals.
namespace
{
// Slot sizes: 64, then four steps per doubling (80, 96, 112, 128, 160, ...).
constexpr size_t DefaultSlotSize(int c)
{
    if (c == 0)
        return 64;
    const int lg = 6 + (c - 1) / 4;
    return (size_t(1) << lg) + size_t((c - 1) % 4 + 1) * (size_t(1) << (lg - 2));
}
}

struct DefaultAllocatorClassCache
{
    unsigned char* head = nullptr;
    uint32_t count = 0;
};

struct DefaultAllocatorThreadState
{
    static constexpr int kClassCount = 48;
    static constexpr int kMaxAllocators = 32;
    DefaultAllocatorClassCache caches[kClassCount];
    LudraDefaultAllocator::Counts counts[kMaxAllocators];
    DefaultAllocatorThreadState* prev = nullptr;
    DefaultAllocatorThreadState* next = nullptr;
};

struct DefaultAllocatorArena
{
    static constexpr size_t kPrefix = 16;
    static constexpr int kClassCount = DefaultAllocatorThreadState::kClassCount;
    static constexpr int kRegionShift = 33;
    static constexpr size_t kRegionSize = size_t(1) << kRegionShift;
    static constexpr size_t kCarveBytes = size_t(1) << 20;
    static constexpr size_t kCacheBytes = size_t(128) << 10;
    static constexpr int kMaxAllocators = DefaultAllocatorThreadState::kMaxAllocators;

    static constexpr size_t ClassSize(int c) { return DefaultSlotSize(c); }
    static constexpr size_t kLargestSlot = DefaultSlotSize(kClassCount - 1);

    // The class whose slots hold `need` bytes; kClassCount when none does.
    static int ClassOf(size_t need)
    {
        if (need <= 64)
            return 0;
        if (need > kLargestSlot)
            return kClassCount;
        const size_t n = need - 1;
        const int lg = 63 - __builtin_clzll(n);
        return 1 + (lg - 6) * 4 + int((n >> (lg - 2)) & 3);
    }
    static constexpr std::array<uint32_t, kClassCount> kCacheLimits = [] {
        std::array<uint32_t, kClassCount> limits{};
        for (int c = 0; c < kClassCount; ++c)
            limits[size_t(c)] = kCacheBytes / DefaultSlotSize(c) < 4 ? 4u : uint32_t(kCacheBytes / DefaultSlotSize(c));
        return limits;
    }();
    static uint32_t CacheLimit(int c) { return kCacheLimits[size_t(c)]; }

    using ClassCache = DefaultAllocatorClassCache;
    using ThreadState = DefaultAllocatorThreadState;
    struct Central
    {
        Mutex mutex;
        unsigned char* freeList = nullptr;
        unsigned char* bump = nullptr;
        unsigned char* chunkEnd = nullptr;
        unsigned char* regionEnd = nullptr;
    };

    unsigned char* base = nullptr;
    Central classes[kClassCount];
    Mutex registryMutex;
    ThreadState* threads = nullptr;
    LudraDefaultAllocator* owners[kMaxAllocators] = {};
    pthread_key_t exitKey{};

    DefaultAllocatorArena()
    {
        // Made first: thread states are filed under it even when the range
        // cannot be reserved (an address-space limit, a tool that cannot map
        // that much), and a key never made would be the process's first one,
        // someone else's.
        pthread_key_create(&exitKey, &RetireAtThreadExit);
        const size_t total = size_t(kClassCount) << kRegionShift;
        void* range = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (range == MAP_FAILED)
            return;
        base = static_cast<unsigned char*>(range);
        for (int c = 0; c < kClassCount; ++c)
        {
            Central& central = classes[c];
            central.bump = base + (size_t(c) << kRegionShift);
            central.chunkEnd = central.bump;
            central.regionEnd = central.bump + kRegionSize / ClassSize(c) * ClassSize(c);
        }
    }

    static DefaultAllocatorArena& Get()
    {
        alignas(DefaultAllocatorArena) static unsigned char storage[sizeof(DefaultAllocatorArena)];
        static DefaultAllocatorArena* arena = sInstance = new (storage) DefaultAllocatorArena();
        return *arena;
    }
    // For the allocators' own calls: every allocator has called Get when made.
    static DefaultAllocatorArena& Made() { return *sInstance; }
    static inline DefaultAllocatorArena* sInstance = nullptr;

    bool InRange(const void* p) const
    {
        return static_cast<size_t>(static_cast<const unsigned char*>(p) - base) < (size_t(kClassCount) << kRegionShift);
    }
    int ClassOfSlot(const unsigned char* slot) const { return int(size_t(slot - base) >> kRegionShift); }

    static uint64_t& Word(unsigned char* slot, int index) { return reinterpret_cast<uint64_t*>(slot)[index]; }

    // The slot of a pointer handed out with this key, or null. Reads the header
    // in front of an arbitrary pointer of the range, which the sanitizer may
    // have marked unusable.
    LUDRA_NO_ASAN unsigned char* SlotOf(const void* p, uint64_t key) const
    {
        if (base == nullptr || !InRange(p))
            return nullptr;
        const auto address = reinterpret_cast<uintptr_t>(p);
        if ((address & 15) != 0 || address < reinterpret_cast<uintptr_t>(base) + kPrefix + 16)
            return nullptr;
        const uint64_t header = *reinterpret_cast<const uint64_t*>(address - 8);
        uintptr_t gap = 0;
        if ((header & 1) != 0)
            gap = uintptr_t(*reinterpret_cast<const uint64_t*>(address - 16));
        const uintptr_t slot = address - AllocationHeader::kHeaderSize - gap - kPrefix;
        if (gap > address || !InRange(reinterpret_cast<const void*>(slot)) || (slot & 15) != 0)
            return nullptr;
        auto* s = reinterpret_cast<unsigned char*>(slot);
        return *reinterpret_cast<const uint64_t*>(s) == (uint64_t(address) ^ key) ? s : nullptr;
    }

    static ThreadState* StateOrNull();
    ThreadState* State();
    ThreadState* MakeState();
    void Retire(ThreadState* state);
    static void RetireAtThreadExit(void* state);

    unsigned char* Take(ThreadState* state, int c);
    void Give(unsigned char* slot, int c);
    void Refill(ThreadState& state, int c);
    void Flush(ThreadState& state, int c, uint32_t keep);

    int ClaimCountSlot(LudraDefaultAllocator* owner);
    void ReleaseCountSlot(int slot);
};

namespace
{
thread_local DefaultAllocatorArena::ThreadState* tState = nullptr;
}

DefaultAllocatorArena::ThreadState* DefaultAllocatorArena::StateOrNull()
{
    return tState;
}

DefaultAllocatorArena::ThreadState* DefaultAllocatorArena::State()
{
    ThreadState* state = tState;
    return state != nullptr ? state : MakeState();
}

// Thread states come straight from the system's pages: they outlive any heap
// a test may install, and their making must not recurse into an allocator.
DefaultAllocatorArena::ThreadState* DefaultAllocatorArena::MakeState()
{
    void* memory = mmap(nullptr, sizeof(ThreadState), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    auto* state = new (memory) ThreadState();
    {
        Mutex::AutoLock lock(registryMutex);
        state->next = threads;
        if (threads != nullptr)
            threads->prev = state;
        threads = state;
    }
    tState = state;
    pthread_setspecific(exitKey, state);
    return state;
}

void DefaultAllocatorArena::Retire(ThreadState* state)
{
    for (int c = 0; c < kClassCount; ++c)
        Flush(*state, c, 0);
    {
        Mutex::AutoLock lock(registryMutex);
        for (int i = 0; i < kMaxAllocators; ++i)
        {
            if (owners[i] == nullptr)
                continue;
            LudraDefaultAllocator::Counts& from = state->counts[i];
            LudraDefaultAllocator::Counts& to = owners[i]->m_Retired;
            to.requested.fetch_add(from.requested.load(std::memory_order_relaxed), std::memory_order_relaxed);
            to.allocations.fetch_add(from.allocations.load(std::memory_order_relaxed), std::memory_order_relaxed);
            const int64_t peak = from.peak.load(std::memory_order_relaxed);
            if (peak > owners[i]->m_Peak.load(std::memory_order_relaxed))
                owners[i]->m_Peak.store(peak, std::memory_order_relaxed);
        }
        if (state->prev != nullptr)
            state->prev->next = state->next;
        else
            threads = state->next;
        if (state->next != nullptr)
            state->next->prev = state->prev;
    }
    if (tState == state)
        tState = nullptr;
    pthread_setspecific(exitKey, nullptr);
    state->~ThreadState();
    munmap(state, sizeof(ThreadState));
}

void DefaultAllocatorArena::RetireAtThreadExit(void* state)
{
    if (state != nullptr)
        Get().Retire(static_cast<ThreadState*>(state));
}

void DefaultAllocatorArena::Give(unsigned char* slot, int c)
{
    Central& central = classes[c];
    Mutex::AutoLock lock(central.mutex);
    Word(slot, 1) = reinterpret_cast<uint64_t>(central.freeList);
    central.freeList = slot;
}

// Moves half a cache's worth of slots from the central list (or fresh space)
// into the thread's cache.
void DefaultAllocatorArena::Refill(ThreadState& state, int c)
{
    const size_t size = ClassSize(c);
    uint32_t wanted = CacheLimit(c) / 2;
    ClassCache& cache = state.caches[c];
    Central& central = classes[c];
    Mutex::AutoLock lock(central.mutex);
    while (wanted > 0 && central.freeList != nullptr)
    {
        unsigned char* slot = central.freeList;
        central.freeList = reinterpret_cast<unsigned char*>(Word(slot, 1));
        Word(slot, 1) = reinterpret_cast<uint64_t>(cache.head);
        cache.head = slot;
        ++cache.count;
        --wanted;
    }
    while (wanted > 0)
    {
        if (central.bump + size > central.chunkEnd)
        {
            // A fresh chunk; the sanitizer's leak check is told to look
            // through it for pointers, as it does through heap blocks.
            unsigned char* end = central.bump + (kCarveBytes > size ? kCarveBytes / size * size : size);
            if (end > central.regionEnd)
                end = central.regionEnd;
            if (central.bump + size > end)
                return;
#if defined(__SANITIZE_ADDRESS__)
            __lsan_register_root_region(central.chunkEnd, size_t(end - central.chunkEnd));
#endif
            central.chunkEnd = end;
        }
        unsigned char* slot = central.bump;
        central.bump += size;
        AsanPoison(slot + kPrefix, size - kPrefix);
        Word(slot, 0) = 0;
        Word(slot, 1) = reinterpret_cast<uint64_t>(cache.head);
        cache.head = slot;
        ++cache.count;
        --wanted;
    }
}

// Returns cached slots to the central list until `keep` are left.
void DefaultAllocatorArena::Flush(ThreadState& state, int c, uint32_t keep)
{
    ClassCache& cache = state.caches[c];
    if (cache.count <= keep)
        return;
    Central& central = classes[c];
    Mutex::AutoLock lock(central.mutex);
    while (cache.count > keep)
    {
        unsigned char* slot = cache.head;
        cache.head = reinterpret_cast<unsigned char*>(Word(slot, 1));
        --cache.count;
        Word(slot, 1) = reinterpret_cast<uint64_t>(central.freeList);
        central.freeList = slot;
    }
}

unsigned char* DefaultAllocatorArena::Take(ThreadState* state, int c)
{
    if (state == nullptr)
        return nullptr;
    ClassCache& cache = state->caches[c];
    if (cache.head == nullptr)
    {
        Refill(*state, c);
        if (cache.head == nullptr)
            return nullptr;
    }
    unsigned char* slot = cache.head;
    cache.head = reinterpret_cast<unsigned char*>(Word(slot, 1));
    --cache.count;
    return slot;
}

int DefaultAllocatorArena::ClaimCountSlot(LudraDefaultAllocator* owner)
{
    Mutex::AutoLock lock(registryMutex);
    for (int i = 0; i < kMaxAllocators; ++i)
    {
        if (owners[i] != nullptr)
            continue;
        owners[i] = owner;
        for (ThreadState* state = threads; state != nullptr; state = state->next)
        {
            state->counts[i].requested.store(0, std::memory_order_relaxed);
            state->counts[i].allocations.store(0, std::memory_order_relaxed);
            state->counts[i].peak.store(0, std::memory_order_relaxed);
        }
        return i;
    }
    return -1;
}

void DefaultAllocatorArena::ReleaseCountSlot(int slot)
{
    if (slot < 0)
        return;
    Mutex::AutoLock lock(registryMutex);
    owners[slot] = nullptr;
}

namespace
{
using Arena = DefaultAllocatorArena;

uint64_t MakeKey(const void* self, int identifier)
{
    uint64_t key = reinterpret_cast<uintptr_t>(self) ^ (uint64_t(uint32_t(identifier)) << 32);
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    // Never 0 mixed with a pointer's low bits, which are zero in every block.
    return key | 1;
}
}

LudraDefaultAllocator::LudraDefaultAllocator(const char* name)
    : BaseAllocator(name), m_Key(MakeKey(this, GetAllocatorIdentifier()))
{
    m_Slot = Arena::Get().ClaimCountSlot(this);
}

LudraDefaultAllocator::~LudraDefaultAllocator()
{
    Arena::Get().ReleaseCountSlot(m_Slot);
    Mutex::AutoLock lock(m_Mutex);
    m_Map.Release();
}

// Only the calling thread writes its counts, so plain loads and stores do; the
// peak it saw is the finished threads' totals plus its own.
void LudraDefaultAllocator::Count(int64_t requested, int64_t allocations)
{
    Count(Arena::Made().State(), requested, allocations);
}

__attribute__((always_inline)) inline void LudraDefaultAllocator::Count(DefaultAllocatorThreadState* state,
                                                                        int64_t requested, int64_t allocations)
{
    if (m_Slot < 0 || state == nullptr)
    {
        CountShared(requested, allocations);
        return;
    }
    Counts& counts = state->counts[m_Slot];
    const int64_t now = counts.requested.load(std::memory_order_relaxed) + requested;
    counts.requested.store(now, std::memory_order_relaxed);
    counts.allocations.store(counts.allocations.load(std::memory_order_relaxed) + allocations,
                             std::memory_order_relaxed);
    if (requested > 0)
    {
        const int64_t seen = now + m_Retired.requested.load(std::memory_order_relaxed);
        if (seen > counts.peak.load(std::memory_order_relaxed))
            counts.peak.store(seen, std::memory_order_relaxed);
    }
}

// Allocators beyond the per-thread tables, and threads without a state, count
// in shared atomics.
void LudraDefaultAllocator::CountShared(int64_t requested, int64_t allocations)
{
    const int64_t now = m_Overflow.requested.fetch_add(requested, std::memory_order_relaxed) + requested;
    m_Overflow.allocations.fetch_add(allocations, std::memory_order_relaxed);
    const int64_t seen = now + m_Retired.requested.load(std::memory_order_relaxed);
    int64_t peak = m_Peak.load(std::memory_order_relaxed);
    while (seen > peak && !m_Peak.compare_exchange_weak(peak, seen, std::memory_order_relaxed))
    {
    }
}

void* LudraDefaultAllocator::Allocate(size_t size, int align)
{
    const size_t alignment = static_cast<size_t>(align);
    const size_t rawSize = AllocationHeader::RawSize(size, alignment);
    if (rawSize == 0)
        return nullptr;
    const int c = Arena::ClassOf(rawSize + Arena::kPrefix);
    Arena& arena = Arena::Made();
    if (c < Arena::kClassCount && arena.base != nullptr)
    {
        Arena::ThreadState* state = arena.State();
        if (unsigned char* slot = arena.Take(state, c))
        {
            unsigned char* raw = slot + Arena::kPrefix;
            AsanUnpoison(raw, rawSize);
            void* p = AllocationHeader::Init(raw, size, alignment);
            AsanPoison(static_cast<unsigned char*>(p) + size, rawSize - size - size_t(static_cast<unsigned char*>(p) - raw));
            Arena::Word(slot, 0) = uint64_t(reinterpret_cast<uintptr_t>(p)) ^ m_Key;
            Count(state, int64_t(size), 1);
            return p;
        }
    }
    return AllocateSystemBlock(size, alignment);
}

void* LudraDefaultAllocator::AllocateSystemBlock(size_t size, size_t align)
{
    const size_t rawSize = AllocationHeader::RawSize(size, align);
    void* raw = LowLevelAllocator::Malloc(rawSize);
    if (raw == nullptr)
        return nullptr;
    void* p = AllocationHeader::Init(raw, size, align);
    {
        Mutex::AutoLock lock(m_Mutex);
        if (m_Map.Insert(p, &m_MapBookKeeping))
        {
            Count(int64_t(size), 1);
            return p;
        }
    }
    // A block the map cannot record could never be freed through us.
    LowLevelAllocator::Free(raw, rawSize);
    return nullptr;
}

__attribute__((always_inline)) inline bool LudraDefaultAllocator::Release(void* p, bool count)
{
    if (p == nullptr)
        return false;
    Arena& arena = Arena::Made();
    if (unsigned char* slot = arena.SlotOf(p, m_Key))
    {
        const int c = arena.ClassOfSlot(slot);
        Arena::ThreadState* state = arena.State();
        if (count)
            Count(state, -int64_t(AllocationHeader::GetRequestedSize(p)), -1);
        Arena::Word(slot, 0) = 0;
        AsanPoison(slot + Arena::kPrefix, Arena::ClassSize(c) - Arena::kPrefix);
        if (state == nullptr)
        {
            arena.Give(slot, c);
            return true;
        }
        Arena::ClassCache& cache = state->caches[c];
        Arena::Word(slot, 1) = reinterpret_cast<uint64_t>(cache.head);
        cache.head = slot;
        if (++cache.count > Arena::CacheLimit(c))
            arena.Flush(*state, c, Arena::CacheLimit(c) / 2);
        return true;
    }
    if (arena.InRange(p) && arena.base != nullptr)
        return false;
    {
        // One lock and one map walk for the common large-block free.
        Mutex::AutoLock lock(m_Mutex);
        if (!m_Map.Contains(p))
            return false;
        m_Map.Remove(p, &m_MapBookKeeping);
    }
    FreeSystemBlock(p);
    return true;
}


bool LudraDefaultAllocator::TryDeallocate(void* p)
{
    return Release(p, true);
}

void LudraDefaultAllocator::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    if (!TryDeallocate(p))
        DeallocateSystemBlock(p);
}

void LudraDefaultAllocator::DeallocateSystemBlock(void* p)
{
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Map.Remove(p, &m_MapBookKeeping);
    }
    FreeSystemBlock(p);
}

void LudraDefaultAllocator::FreeSystemBlock(void* p)
{
    const size_t size = AllocationHeader::GetRequestedSize(p);
    void* raw = AllocationHeader::GetRawPointer(p);
    Count(-int64_t(size), -1);
    LowLevelAllocator::Free(raw, size);
}

void* LudraDefaultAllocator::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);
    const size_t alignment = static_cast<size_t>(align);
    const size_t rawSize = AllocationHeader::RawSize(size, alignment);
    if (rawSize == 0)
        return nullptr;
    Arena& arena = Arena::Get();
    unsigned char* slot = arena.SlotOf(p, m_Key);
    if (slot == nullptr)
        return ReallocateSystemBlock(p, size, alignment);

    // A slot that holds the new size at the same place keeps the block.
    const size_t oldSize = AllocationHeader::GetRequestedSize(p);
    unsigned char* raw = slot + Arena::kPrefix;
    const size_t slotRaw = Arena::ClassSize(arena.ClassOfSlot(slot)) - Arena::kPrefix;
    const size_t gap = AllocationHeader::GapFor(raw, alignment);
    if (rawSize <= slotRaw && raw + gap + AllocationHeader::kHeaderSize == p)
    {
        AsanUnpoison(p, size);
        AllocationHeader::Init(raw, size, alignment);
        if (size < oldSize)
            AsanPoison(static_cast<unsigned char*>(p) + size, oldSize - size);
        Count(int64_t(size) - int64_t(oldSize), 0);
        return p;
    }
    // Counted as one change from the old size to the new, as an in-place
    // move would be, so the peak does not see both blocks at once.
    Count(-int64_t(oldSize), -1);
    void* moved = Allocate(size, align);
    if (moved == nullptr)
    {
        Count(int64_t(oldSize), 1);
        return nullptr;
    }
    std::memcpy(moved, p, oldSize < size ? oldSize : size);
    Release(p, false);
    return moved;
}

void* LudraDefaultAllocator::ReallocateSystemBlock(void* p, size_t size, size_t alignment)
{
    const size_t rawSize = AllocationHeader::RawSize(size, alignment);
    const size_t oldSize = AllocationHeader::GetRequestedSize(p);
    void* oldRaw = AllocationHeader::GetRawPointer(p);
    const size_t oldOffset = static_cast<size_t>(static_cast<unsigned char*>(p) - static_cast<unsigned char*>(oldRaw));

    // The old registration goes first: once the system has moved the block,
    // another thread may be given the old address. Its leaf is kept so that a
    // failed move can register the block again without needing memory.
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Map.Remove(p, &m_MapBookKeeping, true);
    }
    void* newRaw = LowLevelAllocator::Realloc(oldRaw, rawSize, oldSize);
    if (newRaw == nullptr)
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Map.Insert(p, &m_MapBookKeeping);
        return nullptr;
    }

    const size_t newOffset = AllocationHeader::GapFor(newRaw, alignment) + AllocationHeader::kHeaderSize;
    auto* bytes = static_cast<unsigned char*>(newRaw);
    if (newOffset != oldOffset)
        std::memmove(bytes + newOffset, bytes + oldOffset, oldSize < size ? oldSize : size);
    void* newP = AllocationHeader::Init(newRaw, size, alignment);

    bool registered;
    {
        Mutex::AutoLock lock(m_Mutex);
        registered = m_Map.Insert(newP, &m_MapBookKeeping);
        if (newP != p)
            m_Map.TrimLeaf(p, &m_MapBookKeeping);
    }
    if (!registered)
    {
        // An address the map cannot record: the block cannot stay ours.
        Count(-int64_t(oldSize), -1);
        LowLevelAllocator::Free(newRaw, rawSize);
        return nullptr;
    }
    Count(int64_t(size) - int64_t(oldSize), 0);
    return newP;
}

bool LudraDefaultAllocator::Contains(const void* p) const
{
    Arena& arena = Arena::Get();
    if (arena.SlotOf(p, m_Key) != nullptr)
        return true;
    if (arena.base != nullptr && arena.InRange(p))
        return false;
    Mutex::AutoLock lock(m_Mutex);
    return m_Map.Contains(p);
}

size_t LudraDefaultAllocator::GetPtrSize(const void* p) const
{
    return AllocationHeader::GetRequestedSize(p);
}

void LudraDefaultAllocator::ThreadCleanup()
{
    Arena& arena = Arena::Get();
    if (Arena::ThreadState* state = Arena::StateOrNull())
        arena.Retire(state);
}

int64_t LudraDefaultAllocator::SumRequested() const
{
    int64_t total = m_Overflow.requested.load(std::memory_order_relaxed);
    Arena& arena = Arena::Get();
    Mutex::AutoLock lock(arena.registryMutex);
    total += m_Retired.requested.load(std::memory_order_relaxed);
    if (m_Slot >= 0)
        for (Arena::ThreadState* state = arena.threads; state != nullptr; state = state->next)
            total += state->counts[m_Slot].requested.load(std::memory_order_relaxed);
    return total;
}

size_t LudraDefaultAllocator::GetAllocatedMemorySize() const
{
    const int64_t total = SumRequested();
    return total > 0 ? size_t(total) : 0;
}

size_t LudraDefaultAllocator::GetNumberOfAllocations() const
{
    int64_t total = m_Overflow.allocations.load(std::memory_order_relaxed);
    Arena& arena = Arena::Get();
    Mutex::AutoLock lock(arena.registryMutex);
    total += m_Retired.allocations.load(std::memory_order_relaxed);
    if (m_Slot >= 0)
        for (Arena::ThreadState* state = arena.threads; state != nullptr; state = state->next)
            total += state->counts[m_Slot].allocations.load(std::memory_order_relaxed);
    return total > 0 ? size_t(total) : 0;
}

size_t LudraDefaultAllocator::GetReservedMemorySize() const
{
    return GetAllocatedMemorySize() + GetNumberOfAllocations() * kOverheadPerAllocation;
}

size_t LudraDefaultAllocator::GetBookKeepingMemorySize() const
{
    size_t map;
    {
        Mutex::AutoLock lock(m_Mutex);
        map = m_MapBookKeeping;
    }
    return GetNumberOfAllocations() * kOverheadPerAllocation + map;
}

size_t LudraDefaultAllocator::GetPeakAllocatedMemorySize() const
{
    int64_t peak = m_Peak.load(std::memory_order_relaxed);
    {
        Arena& arena = Arena::Get();
        Mutex::AutoLock lock(arena.registryMutex);
        if (m_Slot >= 0)
            for (Arena::ThreadState* state = arena.threads; state != nullptr; state = state->next)
                if (state->counts[m_Slot].peak.load(std::memory_order_relaxed) > peak)
                    peak = state->counts[m_Slot].peak.load(std::memory_order_relaxed);
    }
    const int64_t now = SumRequested();
    if (now > peak)
        peak = now;
    return peak > 0 ? size_t(peak) : 0;
}
