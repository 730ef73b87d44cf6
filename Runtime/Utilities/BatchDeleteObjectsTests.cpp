#include "Runtime/Utilities/BatchDeleteObjects.h"

#include "Runtime/Threads/Thread.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace
{
// A registry that records what batch deletion asks of it.
class RecordingRegistry : public ObjectDeletionSteps
{
public:
    explicit RecordingRegistry(int objectCount) : m_Storage(size_t(objectCount)), m_Step1(size_t(objectCount), 0),
                                                  m_Step2(size_t(objectCount), 0)
    {
        for (int i = 0; i < objectCount; ++i)
            m_Live[1000 + i] = i;
    }

    Object* FindObject(int32_t instanceID) override
    {
        const auto it = m_Live.find(instanceID);
        return it == m_Live.end() ? nullptr : reinterpret_cast<Object*>(&m_Storage[size_t(it->second)]);
    }
    void LockObjectCreation() override
    {
        m_Locked = true;
        m_Batches.push_back(0);
    }
    void UnlockObjectCreation() override { m_Locked = false; }
    void delete_object_internal_step1(Object* object) override
    {
        const size_t index = IndexOf(object);
        if (!m_Locked || !Thread::CurrentThreadIsMainThread())
            m_Misplaced.fetch_add(1);
        m_Batches.back() += 1;
        m_Step1[index] = m_Sequence.fetch_add(1) + 1;
    }
    void delete_object_internal_step2(Object* object) override
    {
        const size_t index = IndexOf(object);
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        if (std::strcmp(name, "BatchDeleteObje") != 0)
            m_Misplaced.fetch_add(1);
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The first step of every object completes before its second.
        if (m_Step1[index] == 0)
            m_Misplaced.fetch_add(1);
        m_Step2[index] += 1;
    }

    std::vector<int> Batches() const { return m_Batches; }
    int Misplaced() const { return m_Misplaced.load(); }
    int Step2Count(size_t index)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Step2[index];
    }
    int Step1Sequence(size_t index) const { return m_Step1[index]; }

private:
    size_t IndexOf(Object* object) const
    {
        return size_t(reinterpret_cast<const long long*>(object) - m_Storage.data());
    }

    std::vector<long long> m_Storage;
    std::map<int32_t, int> m_Live;
    std::vector<int> m_Step1;
    std::vector<int> m_Step2;
    std::vector<int> m_Batches;
    std::atomic<int> m_Sequence {0};
    std::atomic<int> m_Misplaced {0};
    std::mutex m_Mutex;
    bool m_Locked = false;
};

class BatchDeleteTest : public ::testing::Test
{
protected:
    void TearDown() override { SetObjectDeletionSteps(nullptr); }
};

TEST_F(BatchDeleteTest, SixHundredObjectsGoInBatchesOf256And256And88)
{
    RecordingRegistry registry(600);
    SetObjectDeletionSteps(&registry);
    InitializeBatchDelete();

    std::vector<int32_t> ids;
    for (int i = 0; i < 600; ++i)
        ids.push_back(i % 100 == 7 ? 50000 + i : 1000 + i);  // six identifiers name nothing
    BatchDeleteObjectInternal(ids.data(), int(ids.size()));
    // Cleanup lets the thread finish every batch written before it.
    CleanupBatchDelete();

    EXPECT_EQ(registry.Batches(), (std::vector<int> {256 - 3, 256 - 3, 88}));
    EXPECT_EQ(registry.Misplaced(), 0);
    for (size_t i = 0; i < 600; ++i)
    {
        const bool unknown = i % 100 == 7;
        EXPECT_EQ(registry.Step1Sequence(i) != 0, !unknown) << i;
        EXPECT_EQ(registry.Step2Count(i), unknown ? 0 : 1) << i;
    }
}

TEST_F(BatchDeleteTest, MoreObjectsThanTheStreamHoldsWaitForTheThread)
{
    constexpr int kObjects = 100000;  // 800 kilobytes of pointers through a 512-kilobyte stream
    RecordingRegistry registry(kObjects);
    SetObjectDeletionSteps(&registry);
    InitializeBatchDelete();
    std::vector<int32_t> ids;
    for (int i = 0; i < kObjects; ++i)
        ids.push_back(1000 + i);
    BatchDeleteObjectInternal(ids.data(), kObjects / 2);
    BatchDeleteObjectInternal(ids.data() + kObjects / 2, kObjects / 2);
    CleanupBatchDelete();
    EXPECT_EQ(registry.Misplaced(), 0);
    int deleted = 0;
    for (size_t i = 0; i < size_t(kObjects); ++i)
        deleted += registry.Step2Count(i);
    EXPECT_EQ(deleted, kObjects);
}

TEST_F(BatchDeleteTest, WithoutTheRegistryNothingStarts)
{
    InitializeBatchDelete();
    const int32_t id = 1000;
    BatchDeleteObjectInternal(&id, 1);  // reports, does nothing
    CleanupBatchDelete();
}
}
