// A named engine thread running one entry function, with a priority and a
// cooperative quit flag. Every engine thread starts through this class so that
// the memory manager's per-thread state is set up before any engine code runs.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>

using ThreadId = pthread_t;

enum ThreadPriority : int32_t
{
    ThreadPriority_Lowest = 0,
    ThreadPriority_BelowNormal = 1,
    ThreadPriority_Normal = 2,
    ThreadPriority_Highest = 4,
};

class Thread;

// Holds the operating-system handle of a Thread.
class PlatformThread
{
public:
    PlatformThread() = default;
    PlatformThread(const PlatformThread&) = delete;
    PlatformThread& operator=(const PlatformThread&) = delete;

    // False (with a logged error) when the operating system refuses the thread.
    bool Create(Thread* thread, size_t stackSize, int processorMask);
    void UpdatePriority(ThreadPriority priority) const;
    void Enter(const Thread* thread);
    void Exit(const Thread* thread, void* result);
    void Join(const Thread* thread);
    bool HasThread() const { return m_HasThread; }
    bool IsCurrentThread() const;
    int GetDefaultPriority() const { return m_DefaultPriority; }
    static ThreadId GetCurrentThreadID();

private:
    pthread_t m_Thread {};
    std::atomic<bool> m_HasThread {false};
    int m_DefaultPriority = 0;
    int m_ProcessorMask = -1;
};

class Thread
{
public:
    using EntryFunction = void* (*)(void* userData);

    Thread() = default;
    // Joins a thread that is still running, after asking it to quit: the
    // operating-system thread must never outlive the object it reads.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Stack size 0 is the system default; processor mask -1 is any processor.
    // False when the thread could not be created (the error is logged).
    bool Run(EntryFunction entry, void* userData, size_t stackSize = 0, int processorMask = -1);
    void WaitForExit(bool signalQuit = true);
    void SignalQuit();
    bool IsQuitSignaled() const { return m_QuitSignaled.load(); }
    bool IsRunning() const { return m_Running.load(); }

    void SetPriority(ThreadPriority priority);
    ThreadPriority GetPriority() const { return m_Priority; }

    // The name is not copied: it must outlive the thread. The operating system
    // may keep only its first characters; the engine keeps it whole.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }

    static void Sleep(double seconds);
    static ThreadId GetCurrentThreadID();
    static bool CurrentThreadIsMainThread();
    static bool EqualThreadID(ThreadId a, ThreadId b);

    // The thread that ran the engine's static initialisers.
    static ThreadId mainThreadId;

private:
    friend class PlatformThread;
    friend class ThreadHelper;

    static void* RunThreadWrapper(void* threadObject);

    PlatformThread m_Thread;
    void* m_UserData = nullptr;
    EntryFunction m_EntryPoint = nullptr;
    std::atomic<bool> m_Running {false};
    std::atomic<bool> m_QuitSignaled {false};
    ThreadPriority m_Priority = ThreadPriority_Normal;
    const char* m_Name = nullptr;
};

class ThreadHelper
{
public:
    // Gives the calling thread the thread object's name (cut to what the
    // operating system accepts).
    static void SetThreadName(const Thread* thread);
    static void SetThreadProcessor(const Thread* thread, int processorMask);
};

// The interval Thread::Sleep hands to nanosleep, at microsecond resolution.
timespec ThreadSleepInterval(double seconds);
