/*
 * Starts, names, prioritises and joins pthreads on behalf of Thread objects. Run fills in the
 * object and has PlatformThread::Create start the thread at RunThreadWrapper, which sets up memory
 * and name, calls the entry function and clears the running flag. Two states are kept apart: the
 * running flag covers the entry function, while the handle flag lasts until Join has dropped the
 * handle. Either WaitForExit or the destructor has to join before the object goes away, as the
 * wrapper reads it to its end.
 */
#include "Runtime/Threads/Thread.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sched.h>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Linux accepts 15 characters plus the terminator.
constexpr size_t kMaxOSThreadName = 16;

const char* DisplayName(const Thread* thread)
{
    return thread->GetName() != nullptr ? thread->GetName() : "";
}
}

ThreadId Thread::mainThreadId = pthread_self();

bool PlatformThread::Create(Thread* thread, size_t stackSize, int processorMask)
{
    m_ProcessorMask = processorMask;
    // Read before the thread starts: it may set its own priority at once,
    // which writes the priority and reads the default. A new thread takes
    // its creator's scheduling, so the creator's priority is its default.
    const ThreadPriority requested = thread->m_Priority;
    m_DefaultPriority = 0;
    {
        int policy = 0;
        sched_param param {};
        if (pthread_getschedparam(pthread_self(), &policy, &param) == 0)
            m_DefaultPriority = param.sched_priority;
    }

    pthread_attr_t attributes;
    pthread_attr_t* usedAttributes = nullptr;
    if (stackSize != 0)
    {
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, stackSize);
        usedAttributes = &attributes;
    }
    // Marked before the thread starts: its entry function may already ask
    // about its own handle (a self-join) before pthread_create returns here.
    m_HasThread = true;
    const int result = pthread_create(&m_Thread, usedAttributes, &Thread::RunThreadWrapper, thread);
    if (usedAttributes != nullptr)
        pthread_attr_destroy(&attributes);
    if (result != 0)
    {
        char message[256];
        std::snprintf(message, sizeof(message), "Failed to create thread '%s': %d", DisplayName(thread), result);
        ErrorString(message);
        // Takes back the early mark, so Join and the destructor do not touch a thread that never
        // existed.
        m_HasThread = false;
        return false;
    }

    // A priority set before Run takes effect here; Normal is what the thread inherited anyway.
    if (requested != ThreadPriority_Normal)
        UpdatePriority(requested);
    return true;
}

void PlatformThread::UpdatePriority(ThreadPriority priority) const
{
    if (!m_HasThread)
        return;
    int policy = 0;
    sched_param param {};
    if (pthread_getschedparam(m_Thread, &policy, &param) != 0)
        return;
    // The range depends on the policy: for Linux's default policy both ends are 0, so Highest and
    // Lowest come out the same.
    const int minimum = sched_get_priority_min(policy);
    const int maximum = sched_get_priority_max(policy);
    int target = minimum;
    switch (priority)
    {
        case ThreadPriority_Highest: target = maximum; break;
        case ThreadPriority_Normal: target = m_DefaultPriority; break;
        // Halfway down, rounded: minimum 1 and default 50 give 1 + 49 / 2 = 25.
        case ThreadPriority_BelowNormal: target = minimum + (m_DefaultPriority - minimum) / 2; break;
        default: target = minimum; break;
    }
    if (target != param.sched_priority)
    {
        param.sched_priority = target;
        pthread_setschedparam(m_Thread, policy, &param);
    }
}

void PlatformThread::Enter(const Thread* thread)
{
    ThreadHelper::SetThreadProcessor(thread, m_ProcessorMask);
}

void PlatformThread::Exit(const Thread*, void*)
{
}

void PlatformThread::Join(const Thread* thread)
{
    const bool joinsItself = m_HasThread && IsCurrentThread();
    if (joinsItself)
    {
        char message[512];
        std::snprintf(message, sizeof(message), "***Thread '%s' tried to join itself!***", DisplayName(thread));
        ErrorString(message);
    }
    if (!m_HasThread)
        return;
    // For a self-join this fails with EDEADLK, which adds a second message to the one above.
    const int result = pthread_join(m_Thread, nullptr);
    if (result != 0)
    {
        char message[64];
        std::snprintf(message, sizeof(message), "Error joining threads: %d", result);
        ErrorString(message);
        // Nobody can join the thread once the handle is gone: let the system
        // reclaim it when it ends instead of leaking it.
        if (joinsItself)
            pthread_detach(m_Thread);
    }
    // Cleared after a failed join too, so a later Join returns at once.
    m_HasThread = false;
    m_Thread = pthread_t {};
}

bool PlatformThread::IsCurrentThread() const
{
    return m_HasThread && pthread_equal(m_Thread, pthread_self()) != 0;
}

ThreadId PlatformThread::GetCurrentThreadID()
{
    return pthread_self();
}

Thread::~Thread()
{
    // A handle is left even when the entry function has returned, so it is joined then too. A
    // thread destroying its own object is skipped, since it cannot wait for itself.
    if (m_Thread.HasThread() && !m_Thread.IsCurrentThread())
        WaitForExit(true);
}

bool Thread::Run(EntryFunction entry, void* userData, size_t stackSize, int processorMask)
{
    // All of this comes before Create: the new thread may finish before Create returns, and a late
    // store of true would overwrite the wrapper's false.
    m_QuitSignaled.store(false);
    m_UserData = userData;
    m_EntryPoint = entry;
    m_Running.store(true);
    if (!m_Thread.Create(this, stackSize, processorMask))
    {
        m_Running.store(false);
        return false;
    }
    return true;
}

void Thread::WaitForExit(bool signalQuit)
{
    // A thread whose entry function has returned leaves the quit flag as it was.
    if (m_Running.load() && signalQuit)
        SignalQuit();
    m_Thread.Join(this);
    m_Running.store(false);
}

void Thread::SignalQuit()
{
    m_QuitSignaled.store(true);
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

void Thread::SetPriority(ThreadPriority priority)
{
    if (m_Priority == priority)
        return;
    m_Priority = priority;
    if (m_Running.load())
        m_Thread.UpdatePriority(priority);
}

void* Thread::RunThreadWrapper(void* threadObject)
{
    Thread* thread = static_cast<Thread*>(threadObject);
    GetMemoryManager().ThreadInitialize();
    thread->m_Thread.Enter(thread);
    if (thread->m_Name != nullptr)
        ThreadHelper::SetThreadName(thread);
    void* result = thread->m_EntryPoint(thread->m_UserData);
    // From here IsRunning says false although the wrapper still uses the object; just a join shows
    // that it is done.
    thread->m_Running.store(false);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    GetMemoryManager().ThreadCleanup();
    thread->m_Thread.Exit(thread, result);
    return result;
}

timespec ThreadSleepInterval(double seconds)
{
    float rounded = static_cast<float>(seconds);
    // Moves the cast's truncation toward zero down to the next lower second, so that the
    // nanoseconds do not go negative: -0.25 gives -1 s and 750000000 ns.
    if (rounded < 0.0f)
        rounded += -0.99999994f;
    const long wholeSeconds = static_cast<long>(rounded);
    const double remainder = seconds - static_cast<double>(wholeSeconds);
    timespec interval {};
    interval.tv_sec = wholeSeconds;
    interval.tv_nsec = static_cast<long>(remainder * 1000000.0) * 1000;
    return interval;
}

void Thread::Sleep(double seconds)
{
    // A negative interval makes nanosleep fail at once, so the thread does not sleep.
    const timespec interval = ThreadSleepInterval(seconds);
    nanosleep(&interval, nullptr);
}

ThreadId Thread::GetCurrentThreadID()
{
    return PlatformThread::GetCurrentThreadID();
}

bool Thread::CurrentThreadIsMainThread()
{
    return pthread_equal(pthread_self(), mainThreadId) != 0;
}

bool Thread::EqualThreadID(ThreadId a, ThreadId b)
{
    return pthread_equal(a, b) != 0;
}

void ThreadHelper::SetThreadName(const Thread* thread)
{
    if (thread->GetName() == nullptr)
        return;
    char osName[kMaxOSThreadName];
    // strncpy adds no terminator when it fills the buffer; a name over 15 characters would be
    // refused whole by pthread_setname_np, hence the cut.
    std::strncpy(osName, thread->GetName(), sizeof(osName) - 1);
    osName[sizeof(osName) - 1] = '\0';
    pthread_setname_np(pthread_self(), osName);
}

void ThreadHelper::SetThreadProcessor(const Thread*, int)
{
    // Affinity is kept but has no effect on this platform.
}
