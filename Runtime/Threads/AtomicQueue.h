// Lock-free containers of intrusive nodes: a LIFO stack, a FIFO queue with a
// dummy node, and a single tagged head word.
//
// Each container head is one word holding a node pointer and a 32-bit tag that
// is read and replaced atomically as a whole. On this 64-bit target the word
// is 16 bytes (pointer, tag) replaced with a double-width compare-and-swap, so
// the full pointer and the full 32-bit tag are kept: a node popped and pushed
// again between a thread's read and its compare-and-swap never matches the old
// snapshot, because every replacement moves the tag on.
//
// Nodes are never freed while a container may still reach them; their owners
// recycle them.
#pragma once

#include <atomic>
#include <cstdint>

struct AtomicNode
{
    std::atomic<AtomicNode*> next {nullptr};
    // Payload, meaning chosen by the owner. A queue's losing dequeuer may read
    // a node's payload while the winner or a later owner rewrites it, so
    // accesses that can meet a queue use Data and SetData (atomic, relaxed),
    // even the first ones: a node's memory may be a recycled node's, still
    // read by a dequeuer that lost its race.
    void* data[3];

    AtomicNode()
    {
        for (int i = 0; i < 3; ++i)
            SetData(i, nullptr);
    }

    void* Data(int i) const { return __atomic_load_n(&data[i], __ATOMIC_RELAXED); }
    void SetData(int i, void* value) { __atomic_store_n(&data[i], value, __ATOMIC_RELAXED); }
    AtomicNode* Next() const { return next.load(std::memory_order_acquire); }
    // Sets next and returns the previous next.
    AtomicNode* Link(AtomicNode* node) { return next.exchange(node, std::memory_order_acq_rel); }
};

// The pointer-and-tag word. The pad keeps the second half fully defined so
// that the whole 16 bytes compare as one value.
struct alignas(16) AtomicTaggedWord
{
    AtomicNode* node;
    uint32_t tag;
    uint32_t pad;
};

namespace atomic_word
{
// One atomic read of the whole word.
AtomicTaggedWord Load(const AtomicTaggedWord* word);
// The two halves read separately: cheaper, and enough where the value only
// serves as the expected value of a compare-and-swap on a word whose tag
// changes with every replacement (a mixed snapshot then never matches a state
// other than a real one).
AtomicTaggedWord LoadForSwap(const AtomicTaggedWord* word);
void Store(AtomicTaggedWord* word, AtomicNode* node, uint32_t tag);
// On failure, expected receives the value found.
bool CompareExchange(AtomicTaggedWord* word, AtomicTaggedWord& expected, AtomicNode* node, uint32_t tag);
}

class AtomicStack
{
public:
    AtomicStack() { atomic_word::Store(&m_Top, nullptr, 0); }
    AtomicStack(const AtomicStack&) = delete;
    AtomicStack& operator=(const AtomicStack&) = delete;

    void Push(AtomicNode* node) { PushAll(node, node); }
    // Pushes an already linked chain first..last; first ends on top.
    void PushAll(AtomicNode* first, AtomicNode* last);
    AtomicNode* Pop();
    // Detaches the whole chain, top first; null when empty.
    AtomicNode* PopAll();
    AtomicTaggedWord Snapshot() const { return atomic_word::Load(&m_Top); }

private:
    AtomicTaggedWord m_Top;
};

class AtomicQueue
{
public:
    // Takes the initial dummy node.
    explicit AtomicQueue(AtomicNode* dummy);
    AtomicQueue(const AtomicQueue&) = delete;
    AtomicQueue& operator=(const AtomicQueue&) = delete;

    void Enqueue(AtomicNode* node) { EnqueueAll(node, node); }
    void EnqueueAll(AtomicNode* first, AtomicNode* last);
    // Returns a node carrying the oldest payload, which is not the node that
    // was enqueued with it: that node has become the queue's dummy.
    AtomicNode* Dequeue();

    AtomicTaggedWord HeadSnapshot() const { return atomic_word::Load(&m_Head); }
    AtomicNode* Tail() const { return m_Tail.load(); }

private:
    AtomicTaggedWord m_Head;
    std::atomic<AtomicNode*> m_Tail;
};

// A tagged head word embedded in its owner (a job group's job list and version).
class AtomicList
{
public:
    void Init() { atomic_word::Store(&m_Word, nullptr, 0); }
    // The tag half alone: spin loops poll it without writing the word's cache line.
    uint32_t Tag() const
    {
#if defined(__SANITIZE_THREAD__)
        // The sanitizer ties a release to the address it was made at: the tag
        // half alone would not see what the whole-word store published, so
        // waiters would seem to read a finished job's results unordered.
        return atomic_word::Load(&m_Word).tag;
#else
        return __atomic_load_n(&m_Word.tag, __ATOMIC_ACQUIRE);
#endif
    }
    AtomicNode* Peek() const { return atomic_word::Load(&m_Word).node; }
    AtomicNode* Load(uint32_t& tag) const
    {
        const AtomicTaggedWord word = atomic_word::Load(&m_Word);
        tag = word.tag;
        return word.node;
    }
    void Touch(uint32_t tag)
    {
        std::atomic_thread_fence(std::memory_order_release);
        atomic_word::Store(&m_Word, nullptr, tag);
    }
    void Reset(AtomicNode* node, uint32_t tag) { atomic_word::Store(&m_Word, node, tag); }
    // Replaces (node, tag) by (null, tag + 1) and returns node; null when the
    // word holds anything else.
    AtomicNode* Clear(AtomicNode* node, uint32_t tag);
    static void Relax();

private:
    AtomicTaggedWord m_Word {nullptr, 0, 0};
};

AtomicStack* CreateAtomicStack();
// Frees the record only; the nodes belong to their owners.
void DestroyAtomicStack(AtomicStack* stack);
AtomicQueue* CreateAtomicQueue();
// Frees the node the tail points at (the dummy when empty), then the record.
void DestroyAtomicQueue(AtomicQueue* queue);
AtomicNode* AllocateAtomicNode();  // 16-byte aligned, kMemThread
void FreeAtomicNode(AtomicNode* node);
