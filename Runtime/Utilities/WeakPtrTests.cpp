#include "Runtime/Utilities/WeakPtr.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(WeakPtrSharedData, StartsWithOneReferenceAndKeepsItsLabel)
{
    WeakPtrSharedData* data = WeakPtrSharedData::Create(kMemAudio);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetRefCount(), 1);
    EXPECT_EQ(data->GetMemoryLabel(), kMemAudio);
    data->Release();
}

TEST(WeakPtrSharedData, LastReleaseOnAnyThreadFreesTheBlock)
{
    WeakPtrSharedData* data = WeakPtrSharedData::Create(kMemAudio);
    constexpr int kThreads = 4;
    for (int i = 0; i < kThreads; ++i)
        data->Retain();
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([data] { data->Release(); });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(data->GetRefCount(), 1);
    data->Release();  // freed here; the sanitizer build reports a leak or double free otherwise
}
