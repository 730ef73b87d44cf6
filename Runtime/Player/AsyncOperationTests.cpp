#include "Runtime/Player/AsyncOperation.h"

#include <gtest/gtest.h>

namespace
{
int gResumed = 0;
int gCleanedUp = 0;

void Resume(Object*, void*)
{
    ++gResumed;
}

void Cleanup(void*)
{
    ++gCleanedUp;
}

// Counts its own destruction; nothing else of an operation is needed here.
class CountedOperation final : public AsyncOperation
{
public:
    explicit CountedOperation(int& destroyed) : m_Destroyed(destroyed) {}
    bool IsDone() const override { return false; }
    float GetProgress() const override { return 0; }

private:
    ~CountedOperation() override { ++m_Destroyed; }
    int& m_Destroyed;
};

}  // namespace

// A coroutine whose owner is gone is not resumed, but its record is still
// released, once; a later invoke or clean-up does nothing.
TEST(AsyncOperationTest, TheCoroutineIsReleasedOnceAndResumedOnlyWithItsOwner)
{
    int destroyed = 0;
    CountedOperation* operation = NewAsyncOperation<CountedOperation>(destroyed);
    struct Case
    {
        bool invoke;  // else clean up
        int resumed, cleanedUp;
    };
    for (const Case& c : {Case{true, 0, 1}, Case{false, 0, 1}})
    {
        gResumed = gCleanedUp = 0;
        operation->SetCoroutineCallback(&Resume, nullptr, nullptr, &Cleanup);
        for (int i = 0; i < 2; ++i)
            c.invoke ? operation->InvokeCoroutine() : operation->CleanupCoroutine();
        EXPECT_EQ(gResumed, c.resumed);
        EXPECT_EQ(gCleanedUp, c.cleanedUp);
        EXPECT_FALSE(operation->HasCoroutineCallback());
    }
    operation->Retain();
    operation->Release();
    EXPECT_EQ(destroyed, 0);
    operation->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(AsyncOperationTest, AnOperationWithNothingToLoadIsDoneAtOnce)
{
    LoadOperation operation;
    EXPECT_FALSE(operation.IsDone());
    operation.SetNoWorkToDo();
    EXPECT_TRUE(operation.IsDone());
    EXPECT_EQ(operation.GetProgress(), 1.0f);
}

// Blocks double the queue: the 1024th identifier fills the first 4096 bytes
// and chains a second block as large, filling that one chains 8192 bytes.
TEST(AsyncOperationTest, TheAwakeQueueGrowsByDoublingBlocks)
{
    TimeSliceAwakeFromLoadQueue queue;
    EXPECT_TRUE(queue.IntegrateTimeSliced(10));  // empty: done at once
    struct Step
    {
        int addedUpTo;
        int blocks;
        uint32_t capacity;
    };
    int added = 0;
    for (const Step& s : {Step{1023, 1, 4096}, Step{1024, 2, 8192}, Step{2047, 2, 8192}, Step{2048, 3, 16384}})
    {
        for (; added < s.addedUpTo; ++added)
            ASSERT_TRUE(queue.Add(added + 1));
        EXPECT_EQ(queue.GetBlockCount(), s.blocks) << s.addedUpTo;
        EXPECT_EQ(queue.GetTotalCapacity(), s.capacity) << s.addedUpTo;
    }
    EXPECT_EQ(queue.GetUnreadBytes(), 2048u * 4);
    queue.sizeLimit = 2048 * 4;
    EXPECT_FALSE(queue.Add(1));
}
