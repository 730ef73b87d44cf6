/*
 * Checks threads, mutex, semaphores and shared objects with real threads, mostly by handing a
 * small probe struct to an entry function and reading it back after the join. The join is what
 * makes plain probe fields readable without a race. Failure paths are judged by the messages the
 * fixture collects in the log capture, so several thread tests also assert how many were logged.
 * Waits that no join can cover are polled with short sleeps.
 */
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadSharedObject.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Core/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace
{
class ThreadTest : public ::testing::Test
{
protected:
    // Clearing first keeps messages of an earlier test out of this one's counts.
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override { SetLogEntryHandler(nullptr); }

    static std::vector<std::string> Logged() { return testlog::Lines(); }
};

struct NameProbe
{
    char osName[64] = {};
    const char* engineName = nullptr;
    Thread* thread = nullptr;
};

// Runs on the new thread, so it also shows that the name was set before the entry function began.
void* ReadNames(void* data)
{
    NameProbe* probe = static_cast<NameProbe*>(data);
    pthread_getname_np(pthread_self(), probe->osName, sizeof(probe->osName));
    probe->engineName = probe->thread->GetName();
    return nullptr;
}

TEST_F(ThreadTest, NamedThreadsStartAndJoinAndLongNamesAreCutOnlyForTheSystem)
{
    struct Case
    {
        const char* name;
        const char* osName;
    };
    // The second name has 18 characters; the system's copy ends after 15, the engine's stays
    // whole.
    const Case cases[] = {
        {"LudraWorker", "LudraWorker"},
        {"BatchDeleteObjects", "BatchDeleteObje"},
    };
    for (const Case& c : cases)
    {
        Thread thread;
        NameProbe probe;
        probe.thread = &thread;
        thread.SetName(c.name);
        ASSERT_TRUE(thread.Run(ReadNames, &probe));
        thread.WaitForExit(false);
        EXPECT_FALSE(thread.IsRunning());
        EXPECT_STREQ(probe.osName, c.osName);
        EXPECT_STREQ(probe.engineName, c.name);
        EXPECT_STREQ(thread.GetName(), c.name);
    }
    EXPECT_TRUE(Logged().empty());
}

// Stays alive until the quit flag is set, which gives a test a thread that is surely running.
void* PollQuit(void* data)
{
    Thread* thread = static_cast<Thread*>(data);
    while (!thread->IsQuitSignaled())
        Thread::Sleep(0.0001);
    return nullptr;
}

void* ReturnAtOnce(void*)
{
    return nullptr;
}

TEST_F(ThreadTest, QuitFlagIsCooperativeAndSetOnlyWhenAsked)
{
    Thread thread;
    ASSERT_TRUE(thread.Run(PollQuit, &thread));
    EXPECT_TRUE(thread.IsRunning());
    thread.WaitForExit(true);
    EXPECT_TRUE(thread.IsQuitSignaled());
    EXPECT_FALSE(thread.IsRunning());

    // Run clears the flag; a join without the signal leaves it clear.
    ASSERT_TRUE(thread.Run(ReturnAtOnce, nullptr));
    EXPECT_FALSE(thread.IsQuitSignaled());
    thread.WaitForExit(false);
    EXPECT_FALSE(thread.IsQuitSignaled());

    // Not running: nothing to join and the flag stays as it is.
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsQuitSignaled());
}

TEST_F(ThreadTest, PriorityBeforeRunIsOnlyStored)
{
    Thread thread;
    thread.SetPriority(ThreadPriority_BelowNormal);
    EXPECT_EQ(thread.GetPriority(), ThreadPriority_BelowNormal);
    ASSERT_TRUE(thread.Run(PollQuit, &thread));
    thread.SetPriority(ThreadPriority_Lowest);
    EXPECT_EQ(thread.GetPriority(), ThreadPriority_Lowest);
    thread.WaitForExit(true);
    EXPECT_TRUE(Logged().empty());
}

std::atomic<bool> gSelfJoinReturned {false};

// The flag is set after WaitForExit has returned, so whoever sees it finds both messages already
// logged.
void* JoinItself(void* data)
{
    static_cast<Thread*>(data)->WaitForExit(false);
    gSelfJoinReturned.store(true);
    return nullptr;
}

TEST_F(ThreadTest, ThreadThatJoinsItselfReportsAndDoesNotHang)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer's own runtime trips a check on the detach of the failed join";
#endif
    // Static: the detached thread may still be leaving after the test ends.
    static Thread thread;
    // Reset: a repeated run must wait for its own thread's report.
    gSelfJoinReturned.store(false);
    thread.SetName("SelfJoiner");
    ASSERT_TRUE(thread.Run(JoinItself, &thread));
    // The thread has given up its own handle, so there is nothing to join and the flag is polled.
    while (!gSelfJoinReturned.load())
        Thread::Sleep(0.0001);
    const std::vector<std::string> logged = Logged();
    // One message for the self-join and one for the EDEADLK from pthread_join.
    ASSERT_EQ(logged.size(), 2u);
    // rfind with position 0 tests for a prefix, so text the logger appends does not matter.
    EXPECT_EQ(logged[0].rfind("***Thread 'SelfJoiner' tried to join itself!***", 0), 0u) << logged[0];
    const std::string joinError = "Error joining threads: " + std::to_string(EDEADLK);
    EXPECT_EQ(logged[1].rfind(joinError, 0), 0u) << logged[1];
    // The handle is gone: a later wait returns at once.
    thread.WaitForExit(false);
    EXPECT_EQ(Logged().size(), 2u);
}

TEST_F(ThreadTest, CreationFailureIsReportedAsFailedStart)
{
    Thread thread;
    thread.SetName("Huge");
    // No system can give a thread a stack of 64 terabytes.
    EXPECT_FALSE(thread.Run(ReturnAtOnce, nullptr, size_t(1) << 46));
    EXPECT_FALSE(thread.IsRunning());
    const std::vector<std::string> logged = Logged();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("Failed to create thread 'Huge': ", 0), 0u) << logged[0];
    // The failed start left no handle, so this neither blocks nor logs.
    thread.WaitForExit(true);
    EXPECT_EQ(Logged().size(), 1u);
}

TEST_F(ThreadTest, SleepIntervalHasMicrosecondResolutionAndNegativeDoesNotSleep)
{
    const timespec quarter = ThreadSleepInterval(0.25);
    EXPECT_EQ(quarter.tv_sec, 0);
    EXPECT_EQ(quarter.tv_nsec, 250000000);
    // The 1.5 microseconds past 2 s are cut to 1, not rounded to 2.
    const timespec mixed = ThreadSleepInterval(2.0000015);
    EXPECT_EQ(mixed.tv_sec, 2);
    EXPECT_EQ(mixed.tv_nsec, 1000);
    EXPECT_LT(ThreadSleepInterval(-1.0).tv_sec, 0);
    Thread::Sleep(-1.0);  // returns at once
}

TEST_F(ThreadTest, MainThreadIdIsTheInitialisingThread)
{
    EXPECT_TRUE(Thread::CurrentThreadIsMainThread());
    EXPECT_TRUE(Thread::EqualThreadID(Thread::mainThreadId, Thread::GetCurrentThreadID()));
    struct Probe
    {
        // Starts as the wrong answer, so a thread that never ran fails the test.
        bool isMain = true;
    } probe;
    Thread thread;
    thread.Run(
        [](void* data) -> void* {
            static_cast<Probe*>(data)->isMain = Thread::CurrentThreadIsMainThread();
            return nullptr;
        },
        &probe);
    thread.WaitForExit();
    EXPECT_FALSE(probe.isMain);
}

TEST(MutexTest, RecursiveLockIsExclusiveUntilFullyReleased)
{
    Mutex mutex;
    mutex.Lock();
    // Adds a second level, which is why two Unlocks are needed before another thread gets in.
    EXPECT_TRUE(mutex.TryLock());  // same thread again
    struct Probe
    {
        Mutex* mutex;
        bool took;
    } probe {&mutex, true};
    // Has to run on another thread, as the holder's own TryLock would succeed. A lock it does get
    // is released there, by its owner.
    auto tryFromOtherThread = [](void* data) -> void* {
        Probe* p = static_cast<Probe*>(data);
        p->took = p->mutex->TryLock();
        if (p->took)
            p->mutex->Unlock();
        return nullptr;
    };
    Thread other;
    other.Run(tryFromOtherThread, &probe);
    other.WaitForExit();
    EXPECT_FALSE(probe.took);

    mutex.Unlock();
    other.Run(tryFromOtherThread, &probe);
    other.WaitForExit();
    EXPECT_FALSE(probe.took);  // still held once

    mutex.Unlock();
    other.Run(tryFromOtherThread, &probe);
    other.WaitForExit();
    EXPECT_TRUE(probe.took);
}

TEST(SemaphoreTest, SignalIsRememberedAndResetForgetsIt)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.WaitForSignal();  // does not block

    semaphore.Signal();
    semaphore.Reset();
    std::atomic<bool> woke {false};
    struct Probe
    {
        Semaphore* semaphore;
        std::atomic<bool>* woke;
    } probe {&semaphore, &woke};
    Thread waiter;
    waiter.Run(
        [](void* data) -> void* {
            Probe* p = static_cast<Probe*>(data);
            p->semaphore->WaitForSignal();
            p->woke->store(true);
            return nullptr;
        },
        &probe);
    // Gives the waiter time to wake by mistake. If it has not even started by then, the check
    // below still passes, so a slow machine cannot fail the test.
    Thread::Sleep(0.01);
    EXPECT_FALSE(woke.load());  // the signal before Reset is gone
    semaphore.Signal();
    waiter.WaitForExit();
    EXPECT_TRUE(woke.load());
}

// Each call also says whether a thread slept or was woken: stored signals
// are neither.
TEST(CappedSemaphoreTest, StoresAtMostCapSignals)
{
    // With cap 2 the count goes 0, 1, 2 and the third signal is dropped, so the two waits take it
    // back to 0 without sleeping.
    CappedSemaphore semaphore(2);
    EXPECT_FALSE(semaphore.Signal());
    EXPECT_FALSE(semaphore.Signal());
    EXPECT_FALSE(semaphore.Signal());
    EXPECT_EQ(semaphore.GetCount(), 2);
    EXPECT_FALSE(semaphore.WaitForSignal());
    EXPECT_FALSE(semaphore.WaitForSignal());
    EXPECT_EQ(semaphore.GetCount(), 0);

    struct Probe
    {
        CappedSemaphore* semaphore;
        std::atomic<bool> woke {false};
        std::atomic<bool> slept {false};
    } probe;
    probe.semaphore = &semaphore;
    Thread waiter;
    waiter.Run(
        [](void* data) -> void* {
            Probe* p = static_cast<Probe*>(data);
            p->slept.store(p->semaphore->WaitForSignal());
            p->woke.store(true);
            return nullptr;
        },
        &probe);
    // The count goes negative once the waiter is about to block.
    while (semaphore.GetCount() != -1)
        Thread::Sleep(0.0001);
    EXPECT_FALSE(probe.woke.load());
    // The old count of -1 shows a waiter, so this wakes it and brings the count to 0.
    EXPECT_TRUE(semaphore.Signal());
    waiter.WaitForExit();
    EXPECT_TRUE(probe.woke.load());
    EXPECT_TRUE(probe.slept.load());
    EXPECT_EQ(semaphore.GetCount(), 0);
}

TEST(CappedSemaphoreTest, ManySignalersAndWaitersLoseNoWakeUp)
{
    CappedSemaphore semaphore(4);
    constexpr int kWaits = 2000;
    struct Shared
    {
        CappedSemaphore* semaphore;
        std::atomic<int> woken {0};
        std::atomic<bool> done {false};
    } shared;
    shared.semaphore = &semaphore;
    Thread waiters[4];
    for (Thread& waiter : waiters)
        waiter.Run(
            [](void* data) -> void* {
                Shared* s = static_cast<Shared*>(data);
                for (;;)
                {
                    s->semaphore->WaitForSignal();
                    // done is looked at after waking and before counting, so the wake-ups sent for
                    // shutdown are not counted.
                    if (s->done.load())
                        return nullptr;
                    s->woken.fetch_add(1);
                }
            },
            &shared);
    // Signal until every wake-up was consumed; none may be counted twice.
    while (shared.woken.load() < kWaits)
    {
        semaphore.Signal();
        Thread::Sleep(0.00001);
    }
    // Set before the last signals, so a waiter they wake sees it and leaves.
    shared.done.store(true);
    for (int i = 0; i < 8; ++i)
        semaphore.Signal();
    for (Thread& waiter : waiters)
    {
        // A signal may be dropped at the cap, so signalling goes on until this waiter has left its
        // entry function.
        while (waiter.IsRunning())
            semaphore.Signal();
        waiter.WaitForExit(false);
    }
    // The other waiters may add to the count between the loop's last check and done, hence not an
    // exact match.
    EXPECT_GE(shared.woken.load(), kWaits);
}

// Counts destructor runs in a variable outside the object, which can be read once the object is
// gone.
struct Counted : ThreadSharedObject
{
    explicit Counted(std::atomic<int>* destroyed) : destroyed(destroyed) {}
    ~Counted() override { destroyed->fetch_add(1); }
    std::atomic<int>* destroyed;
};

TEST(ThreadSharedObjectTest, LastReleaseOnAnyThreadDeletesOnce)
{
    std::atomic<int> destroyed {0};
    // Taken from malloc_internal with the label that Release(kMemThread) frees it under; plain new
    // would not match.
    void* memory = malloc_internal(sizeof(Counted), alignof(Counted), kMemThread, 0, "", 0);
    Counted* object = new (memory) Counted(&destroyed);
    constexpr int kThreads = 4;
    // The object starts with one reference; three more make four, one for each thread to drop.
    for (int i = 1; i < kThreads; ++i)
        object->Retain();
    Thread threads[kThreads];
    for (Thread& thread : threads)
        thread.Run(
            [](void* data) -> void* {
                static_cast<Counted*>(data)->Release(kMemThread);
                return nullptr;
            },
            object);
    for (Thread& thread : threads)
        thread.WaitForExit();
    // One of the four decrements finds the old count at 1, whichever thread makes it.
    EXPECT_EQ(destroyed.load(), 1);

    Counted* plain = new Counted(&destroyed);
    // The form without a label ends in delete, which matches plain new; the counter goes from 1 to
    // 2.
    plain->Release();
    EXPECT_EQ(destroyed.load(), 2);
}
}
