/*
 * Exercises the tagged lock-free queue, stack and list, first step by step on one thread and then
 * under contention. The single-threaded tests pin down which node comes back, how the tag moves
 * and what an empty container returns. The stress runs give every element a distinct number, let
 * threads move nodes through one shared container, and look for lost or repeated numbers after the
 * joins. A node taken from the queue carries another node's payload, so the stress checks compare
 * payloads rather than pointers.
 */
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace
{
// The payload is an integer kept in the node's first data pointer, so no allocation hangs off a
// node.
uintptr_t Value(const AtomicNode* node)
{
    return reinterpret_cast<uintptr_t>(node->data[0]);
}

void SetValue(AtomicNode* node, uintptr_t value)
{
    node->data[0] = reinterpret_cast<void*>(value);
}

TEST(AtomicQueueTest, DequeueHandsPayloadOutInOtherNodesStartingWithTheDummy)
{
    AtomicQueue* queue = CreateAtomicQueue();
    AtomicNode* dummy = queue->HeadSnapshot().node;
    // Both halves of the head word are kept so that the empty Dequeue below can be shown to change
    // neither.
    const AtomicTaggedWord before = queue->HeadSnapshot();

    EXPECT_EQ(queue->Dequeue(), nullptr);
    EXPECT_EQ(queue->HeadSnapshot().node, before.node);
    EXPECT_EQ(queue->HeadSnapshot().tag, before.tag);
    EXPECT_EQ(queue->Tail(), dummy);

    AtomicNode* a = AllocateAtomicNode();
    AtomicNode* b = AllocateAtomicNode();
    SetValue(a, 'A');
    SetValue(b, 'B');
    queue->Enqueue(a);
    queue->Enqueue(b);

    AtomicNode* first = queue->Dequeue();
    AtomicNode* second = queue->Dequeue();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each Dequeue returns the node that was the dummy, now carrying the payload of its successor,
    // which becomes the next dummy: the original dummy comes out with 'A', then a with 'B'.
    EXPECT_EQ(first, dummy);
    EXPECT_EQ(second, a);
    EXPECT_EQ(Value(first), uintptr_t('A'));
    EXPECT_EQ(Value(second), uintptr_t('B'));
    EXPECT_EQ(queue->Dequeue(), nullptr);
    EXPECT_EQ(queue->HeadSnapshot().node, b);  // the last enqueued node is the dummy now
    // Two successful dequeues, two steps of the tag; the empty ones did not count.
    EXPECT_EQ(queue->HeadSnapshot().tag, 2u);

    FreeAtomicNode(first);
    FreeAtomicNode(second);
    DestroyAtomicQueue(queue);  // frees b
}

TEST(AtomicQueueTest, EnqueueAllAppendsTheChainInOrder)
{
    AtomicQueue* queue = CreateAtomicQueue();
    AtomicNode* nodes[3];
    for (int i = 0; i < 3; ++i)
    {
        nodes[i] = AllocateAtomicNode();
        SetValue(nodes[i], uintptr_t(i + 1));
    }
    // EnqueueAll gets just the two ends, so the links between them have to be in place first.
    nodes[0]->Link(nodes[1]);
    nodes[1]->Link(nodes[2]);
    queue->EnqueueAll(nodes[0], nodes[2]);
    std::vector<AtomicNode*> out;
    while (AtomicNode* node = queue->Dequeue())
        out.push_back(node);
    ASSERT_EQ(out.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Value(out[i]), uintptr_t(i + 1));
    // Free what came out, not nodes[]: out holds the original dummy, nodes[0] and nodes[1], while
    // nodes[2] is still in the queue as its dummy and goes with DestroyAtomicQueue.
    for (AtomicNode* node : out)
        FreeAtomicNode(node);
    DestroyAtomicQueue(queue);
}

TEST(AtomicStackTest, PushAllPopsFirstToLastAndPopAllDetachesEverything)
{
    AtomicStack* stack = CreateAtomicStack();
    AtomicNode nodes[4];
    nodes[0].Link(&nodes[1]);
    nodes[1].Link(&nodes[2]);
    stack->PushAll(&nodes[0], &nodes[2]);
    EXPECT_EQ(stack->Pop(), &nodes[0]);
    EXPECT_EQ(stack->Pop(), &nodes[1]);
    EXPECT_EQ(stack->Pop(), &nodes[2]);
    EXPECT_EQ(stack->Pop(), nullptr);

    stack->Push(&nodes[3]);
    stack->Push(&nodes[0]);
    // PopAll hands back the former top with the chain still linked: nodes[0] was pushed last, so
    // nodes[3] follows it.
    EXPECT_EQ(stack->PopAll(), &nodes[0]);
    EXPECT_EQ(nodes[0].Next(), &nodes[3]);
    EXPECT_EQ(stack->Pop(), nullptr);
    DestroyAtomicStack(stack);
}

TEST(AtomicStackTest, StaleSnapshotOfARepushedNodeDoesNotMatch)
{
    AtomicStack* stack = CreateAtomicStack();
    AtomicNode a, b;
    stack->Push(&b);
    stack->Push(&a);
    AtomicTaggedWord stale = stack->Snapshot();  // (a, tag), a.next == b
    // Another thread pops a and b and pushes a back: same top pointer, no b.
    stack->Pop();
    stack->Pop();
    stack->Push(&a);
    // CompareExchange overwrites its expected word on failure; a copy keeps the stale tag for the
    // comparison below.
    AtomicTaggedWord word = stale;
    EXPECT_EQ(stack->Snapshot().node, stale.node);
    // The stale pop would install b as top; the tag has moved on, so it fails.
    EXPECT_FALSE(atomic_word::CompareExchange(reinterpret_cast<AtomicTaggedWord*>(stack), word, &b, stale.tag + 1));
    // Two pops and one push each moved the tag by one.
    EXPECT_EQ(word.tag, stale.tag + 3);
    EXPECT_EQ(stack->Pop(), &a);
    EXPECT_EQ(stack->Pop(), nullptr);
    DestroyAtomicStack(stack);
}

TEST(AtomicListTest, ClearNeedsBothNodeAndTag)
{
    AtomicList list;
    list.Init();
    AtomicNode node;
    // Tag 4 is current here, so Clear with 6 must leave the node in place; Clear with 4 takes it
    // out and moves the tag to 5.
    list.Reset(&node, 4);
    EXPECT_EQ(list.Clear(&node, 6), nullptr);
    EXPECT_EQ(list.Peek(), &node);
    EXPECT_EQ(list.Clear(&node, 4), &node);
    uint32_t tag = 0;
    EXPECT_EQ(list.Load(tag), nullptr);
    EXPECT_EQ(tag, 5u);
    list.Touch(6);
    EXPECT_EQ(list.Tag(), 6u);
    EXPECT_EQ(list.Peek(), nullptr);
}

// Several producers and consumers at once; every element arrives exactly once
// and each consumer sees each producer's elements in the order they went in.
void RunQueueStress(int threadCount)
{
    const int producers = threadCount / 2;
    const int consumers = threadCount - producers;
    constexpr uintptr_t kPerProducer = 20000;
    AtomicQueue* queue = CreateAtomicQueue();

    struct Shared
    {
        AtomicQueue* queue;
        std::atomic<int> producersLeft;
        std::vector<std::vector<AtomicNode*>> nodes;  // per producer
        std::vector<std::vector<uintptr_t>> received;  // per consumer
        std::vector<std::vector<AtomicNode*>> returned;  // per consumer
        std::atomic<int> nextProducer {0};
        std::atomic<int> nextConsumer {0};
        std::atomic<int> orderViolations {0};
    } shared;
    shared.queue = queue;
    shared.producersLeft = producers;
    shared.nodes.resize(producers);
    shared.received.resize(consumers);
    shared.returned.resize(consumers);
    for (int p = 0; p < producers; ++p)
        for (uintptr_t i = 0; i < kPerProducer; ++i)
        {
            AtomicNode* node = AllocateAtomicNode();
            // Producer number in the high half, sequence in the low half: producer 1, element 5
            // becomes 0x100000005. Needs a 64-bit uintptr_t.
            SetValue(node, (uintptr_t(p) << 32) | i);
            shared.nodes[p].push_back(node);
        }

    auto produce = [](void* data) -> void* {
        Shared* s = static_cast<Shared*>(data);
        // All threads get the same data pointer, so each claims its own index here.
        const int p = s->nextProducer.fetch_add(1);
        for (AtomicNode* node : s->nodes[p])
            s->queue->Enqueue(node);
        s->producersLeft.fetch_sub(1);
        return nullptr;
    };
    auto consume = [](void* data) -> void* {
        Shared* s = static_cast<Shared*>(data);
        const int c = s->nextConsumer.fetch_add(1);
        std::vector<uintptr_t>& out = s->received[c];
        // One slot per producer; -1 lets sequence 0 pass as the first element.
        std::vector<intptr_t> last(64, -1);
        for (;;)
        {
            // Read before Dequeue: if the order were reversed, a producer could enqueue its last
            // elements after the empty Dequeue and before the check, and the consumer would leave
            // them behind.
            const bool finished = s->producersLeft.load() == 0;
            AtomicNode* node = s->queue->Dequeue();
            if (node == nullptr)
            {
                if (finished)
                    return nullptr;
                continue;
            }
            const uintptr_t value = Value(node);
            const size_t producer = value >> 32;
            const intptr_t sequence = intptr_t(value & 0xffffffffu);
            if (sequence <= last[producer])
                s->orderViolations.fetch_add(1);
            last[producer] = sequence;
            out.push_back(value);
            // Other dequeuers may still read the node's link: free it only
            // once the queue is quiet.
            s->returned[c].push_back(node);
        }
    };

    std::vector<Thread> threads(threadCount);
    // Unary plus turns both lambdas into plain function pointers, giving the conditional one
    // common type.
    for (int i = 0; i < threadCount; ++i)
        threads[i].Run(i < producers ? +produce : +consume, &shared);
    for (Thread& thread : threads)
        thread.WaitForExit(false);

    EXPECT_EQ(shared.orderViolations.load(), 0);
    std::vector<uintptr_t> all;
    for (const std::vector<uintptr_t>& part : shared.received)
        all.insert(all.end(), part.begin(), part.end());
    ASSERT_EQ(all.size(), size_t(producers) * kPerProducer);
    // Sorting brings equal values together; with the total right, no duplicate also means no loss.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(queue->Dequeue(), nullptr);
    for (const std::vector<AtomicNode*>& part : shared.returned)
        for (AtomicNode* node : part)
            FreeAtomicNode(node);
    DestroyAtomicQueue(queue);
}

TEST(AtomicQueueStressTest, FourThreadsKeepOrderAndEveryElement)
{
    RunQueueStress(4);
}

TEST(AtomicQueueStressTest, EightThreadsKeepOrderAndEveryElement)
{
    RunQueueStress(8);
}

// Threads pop and push the same few nodes as fast as they can, the pattern
// in which a head word without a tag loses or duplicates nodes.
void RunStackStress(int threadCount)
{
    // With 8 threads the other seven hold at most 14 nodes and the popping thread one, so at least
    // one of the 16 is left.
    constexpr int kNodes = 16;
    constexpr int kRounds = 50000;
    AtomicStack* stack = CreateAtomicStack();
    std::vector<AtomicNode> nodes(kNodes);
    for (int i = 0; i < kNodes; ++i)
    {
        SetValue(&nodes[i], uintptr_t(i));
        stack->Push(&nodes[i]);
    }
    struct Shared
    {
        AtomicStack* stack;
        std::atomic<int> misses {0};
    } shared {stack};
    auto churn = [](void* data) -> void* {
        Shared* s = static_cast<Shared*>(data);
        AtomicNode* held[2];
        for (int round = 0; round < kRounds; ++round)
        {
            held[0] = s->stack->Pop();
            held[1] = s->stack->Pop();
            // Pushing in pop order swaps the two: the node popped second ends up on top, so the
            // links keep changing.
            for (AtomicNode* node : held)
                if (node != nullptr)
                    s->stack->Push(node);
                else
                    s->misses.fetch_add(1);
        }
        return nullptr;
    };
    std::vector<Thread> threads(threadCount);
    for (Thread& thread : threads)
        thread.Run(churn, &shared);
    for (Thread& thread : threads)
        thread.WaitForExit(false);

    std::vector<uintptr_t> seen;
    for (AtomicNode* node = stack->PopAll(); node != nullptr; node = node->Next())
    {
        seen.push_back(Value(node));
        // A node linked twice could make the walk endless, so it stops at the 17th.
        ASSERT_LE(seen.size(), size_t(kNodes)) << "the chain has a cycle";
    }
    std::sort(seen.begin(), seen.end());
    ASSERT_EQ(seen.size(), size_t(kNodes));
    for (int i = 0; i < kNodes; ++i)
        EXPECT_EQ(seen[i], uintptr_t(i));
    DestroyAtomicStack(stack);
}

TEST(AtomicStackStressTest, FourThreadsLoseAndDuplicateNothing)
{
    RunStackStress(4);
}

TEST(AtomicStackStressTest, EightThreadsLoseAndDuplicateNothing)
{
    RunStackStress(8);
}
}
