#include "Runtime/Threads/AtomicQueue.h"

#include <new>

#include "Runtime/Allocator/MemoryManager.h"

namespace atomic_word
{
// One cmpxchg16b; the word must be 16-byte aligned.
static inline bool Cas16(AtomicTaggedWord* word, AtomicTaggedWord& expected, const AtomicTaggedWord& desired)
{
#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer cannot see into the instruction below: through its
    // own 16-byte compare-and-swap it knows the word is atomic and what the
    // swap publishes.
    unsigned __int128 want;
    unsigned __int128 next;
    __builtin_memcpy(&want, &expected, sizeof want);
    __builtin_memcpy(&next, &desired, sizeof next);
    const bool swapped = __atomic_compare_exchange_n(reinterpret_cast<unsigned __int128*>(word), &want, next, false,
                                                     __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    if (!swapped)
        __builtin_memcpy(&expected, &want, sizeof want);
    return swapped;
#else
    uint64_t expectedLow = reinterpret_cast<uint64_t>(expected.node);
    uint64_t expectedHigh = uint64_t(expected.tag) | (uint64_t(expected.pad) << 32);
    const uint64_t desiredLow = reinterpret_cast<uint64_t>(desired.node);
    const uint64_t desiredHigh = uint64_t(desired.tag) | (uint64_t(desired.pad) << 32);
    bool swapped;
    __asm__ __volatile__("lock cmpxchg16b %1"
                         : "=@ccz"(swapped), "+m"(*word), "+a"(expectedLow), "+d"(expectedHigh)
                         : "b"(desiredLow), "c"(desiredHigh)
                         : "memory");
    if (!swapped)
    {
        expected.node = reinterpret_cast<AtomicNode*>(expectedLow);
        expected.tag = uint32_t(expectedHigh);
        expected.pad = uint32_t(expectedHigh >> 32);
    }
    return swapped;
#endif
}

AtomicTaggedWord Load(const AtomicTaggedWord* word)
{
    // A compare-and-swap of a guess with itself returns the whole word in one
    // atomic read (and rewrites it unchanged when the guess was right).
    AtomicTaggedWord value {nullptr, 0, 0};
    Cas16(const_cast<AtomicTaggedWord*>(word), value, value);
    return value;
}

AtomicTaggedWord LoadForSwap(const AtomicTaggedWord* word)
{
    AtomicTaggedWord value;
    const uint64_t* halves = reinterpret_cast<const uint64_t*>(word);
    const uint64_t high = __atomic_load_n(&halves[1], __ATOMIC_ACQUIRE);
    const uint64_t low = __atomic_load_n(&halves[0], __ATOMIC_ACQUIRE);
    value.node = reinterpret_cast<AtomicNode*>(low);
    value.tag = uint32_t(high);
    value.pad = uint32_t(high >> 32);
    return value;
}

void Store(AtomicTaggedWord* word, AtomicNode* node, uint32_t tag)
{
    AtomicTaggedWord expected = Load(word);
    const AtomicTaggedWord desired {node, tag, 0};
    while (!Cas16(word, expected, desired))
    {
    }
}

bool CompareExchange(AtomicTaggedWord* word, AtomicTaggedWord& expected, AtomicNode* node, uint32_t tag)
{
    return Cas16(word, expected, AtomicTaggedWord {node, tag, 0});
}
}

void AtomicStack::PushAll(AtomicNode* first, AtomicNode* last)
{
    AtomicTaggedWord top = atomic_word::LoadForSwap(&m_Top);
    do
    {
        // A release store, not a relaxed one: a queue's dequeuer holding a
        // stale head may follow a node pushed here (the group pool) to the
        // node below it and read that one's payload before its swap fails.
        // Through this store it sees that node as made, not the bytes the
        // heap kept in its memory before.
        last->next.store(top.node, std::memory_order_release);
        std::atomic_thread_fence(std::memory_order_release);
    } while (!atomic_word::CompareExchange(&m_Top, top, first, top.tag + 1));
}

AtomicNode* AtomicStack::Pop()
{
    AtomicTaggedWord top = atomic_word::LoadForSwap(&m_Top);
    for (;;)
    {
        if (top.node == nullptr)
            return nullptr;
        // The node may already be gone to another thread; it stays valid
        // memory and a stale read only makes the swap below fail.
        AtomicNode* next = top.node->next.load(std::memory_order_acquire);
        if (atomic_word::CompareExchange(&m_Top, top, next, top.tag + 1))
        {
            std::atomic_thread_fence(std::memory_order_acquire);
            return top.node;
        }
    }
}

AtomicNode* AtomicStack::PopAll()
{
    AtomicTaggedWord top = atomic_word::LoadForSwap(&m_Top);
    while (!atomic_word::CompareExchange(&m_Top, top, nullptr, top.tag + 1))
    {
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    return top.node;
}

AtomicQueue::AtomicQueue(AtomicNode* dummy) : m_Tail(dummy)
{
    dummy->next.store(nullptr);
    atomic_word::Store(&m_Head, dummy, 0);
}

void AtomicQueue::EnqueueAll(AtomicNode* first, AtomicNode* last)
{
    last->next.store(nullptr, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    AtomicNode* predecessor = m_Tail.exchange(last, std::memory_order_acq_rel);
    // Until this store a dequeuer sees the predecessor without a successor
    // and reports the queue empty.
    predecessor->next.store(first, std::memory_order_release);
}

AtomicNode* AtomicQueue::Dequeue()
{
    AtomicTaggedWord head = atomic_word::LoadForSwap(&m_Head);
    for (;;)
    {
        AtomicNode* next = head.node->next.load(std::memory_order_acquire);
        if (next == nullptr)
            return nullptr;
        // Read before the swap, while next is still in the queue: afterwards
        // another dequeuer may own it and write into it.
        void* payload[3] = {next->Data(0), next->Data(1), next->Data(2)};
        std::atomic_thread_fence(std::memory_order_release);
        if (atomic_word::CompareExchange(&m_Head, head, next, head.tag + 1))
        {
            std::atomic_thread_fence(std::memory_order_acquire);
            head.node->SetData(0, payload[0]);
            head.node->SetData(1, payload[1]);
            head.node->SetData(2, payload[2]);
            return head.node;
        }
    }
}

AtomicNode* AtomicList::Clear(AtomicNode* node, uint32_t tag)
{
    AtomicTaggedWord expected {node, tag, 0};
    if (!atomic_word::CompareExchange(&m_Word, expected, nullptr, tag + 1))
        return nullptr;
    std::atomic_thread_fence(std::memory_order_acquire);
    return node;
}

void AtomicList::Relax()
{
    __builtin_ia32_pause();
}

AtomicStack* CreateAtomicStack()
{
    void* memory = malloc_internal(sizeof(AtomicStack), alignof(AtomicStack), kMemThread, 0, "", 0);
    return new (memory) AtomicStack();
}

void DestroyAtomicStack(AtomicStack* stack)
{
    if (stack == nullptr)
        return;
    stack->~AtomicStack();
    free_alloc_internal(stack, kMemThread);
}

AtomicNode* AllocateAtomicNode()
{
    void* memory = malloc_internal(sizeof(AtomicNode), 16, kMemThread, 0, "", 0);
    return new (memory) AtomicNode();
}

void FreeAtomicNode(AtomicNode* node)
{
    if (node == nullptr)
        return;
    node->~AtomicNode();
    free_alloc_internal(node, kMemThread);
}

AtomicQueue* CreateAtomicQueue()
{
    void* memory = malloc_internal(sizeof(AtomicQueue), alignof(AtomicQueue), kMemThread, 0, "", 0);
    return new (memory) AtomicQueue(AllocateAtomicNode());
}

void DestroyAtomicQueue(AtomicQueue* queue)
{
    if (queue == nullptr)
        return;
    FreeAtomicNode(queue->Tail());
    queue->~AtomicQueue();
    free_alloc_internal(queue, kMemThread);
}
