/*
 * Runs file reads and cache closes on one background thread. A request is marked in progress,
 * queued under the mutex and announced through the semaphore; the thread takes the whole queue as
 * a batch, works through it in order without the lock, and then publishes each status under the
 * lock. Waiters sleep on their command's own semaphore. The free functions forward to a single
 * global manager and still give an answer when none is running. Initialization and cleanup must
 * not overlap with requests, because the global pointer itself is not locked.
 */
#include "Runtime/File/AsyncReadManagerThreaded.h"

#include <new>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/File/OpenFileCache.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

namespace
{
using CommandQueue = dynamic_array<AsyncReadCommand*>;

// m_Mutex guards the queue and the status and waiting fields of queued commands. m_Cache has no
// lock: only the read thread uses it, until Stop has seen that thread exit.
class AsyncReadManagerThreaded
{
public:
    AsyncReadManagerThreaded()
    {
        m_Queue.reserve(16);
        m_Thread.SetName("AsyncReadManager");
    }

    void Start() { m_Thread.Run(ThreadEntry, this); }

    void Stop()
    {
        // The quit flag is set before the signal. In the other order the thread could wake, find
        // no quit request and go back to sleep, and WaitForExit would never return.
        m_Thread.SignalQuit();
        m_Semaphore.Signal();
        m_Thread.WaitForExit(true);
        m_Cache.ForceCloseAll();
        // Commands queued after the last batch are failed so no waiter hangs.
        Mutex::AutoLock lock(m_Mutex);
        for (AsyncReadCommand* command : m_Queue)
            SetStatusLocked(*command, AsyncReadCommand::kFailed);
        m_Queue.clear();
    }

    void Request(AsyncReadCommand* command)
    {
        {
            Mutex::AutoLock lock(m_Mutex);
            // Set under the lock and before the push, so that the thread can't finish the command
            // first and have its result overwritten with kInProgress.
            command->status = AsyncReadCommand::kInProgress;
            m_Queue.push_back(command);
        }
        m_Semaphore.Signal();
    }

    void WaitDone(AsyncReadCommand* command)
    {
        m_Mutex.Lock();
        if (command->status != AsyncReadCommand::kInProgress)
        {
            m_Mutex.Unlock();
            return;
        }
        // Checking the status and raising the flag happen under one lock, so the thread either
        // finished before the check or will see the flag and signal. It signals once, so a command
        // supports one waiter at a time.
        command->waiting = true;
        m_Mutex.Unlock();
        command->semaphore.WaitForSignal();
        // SetStatusLocked signals while holding the mutex. Taking it here makes sure the thread is
        // done with the command before the caller may destroy it.
        Mutex::AutoLock lock(m_Mutex);
        command->waiting = false;
    }

    bool InProgress(const AsyncReadCommand* command)
    {
        Mutex::AutoLock lock(m_Mutex);
        return command->status == AsyncReadCommand::kInProgress;
    }

    Mutex& GetMutex() { return m_Mutex; }

private:
    static void* ThreadEntry(void* self)
    {
        static_cast<AsyncReadManagerThreaded*>(self)->Run();
        return nullptr;
    }

    void Run()
    {
        CommandQueue batch(kMemFile);
        batch.reserve(16);
        while (!m_Thread.IsQuitSignaled())
        {
            // Every request signals once but a batch takes all that are queued, so later wake-ups
            // may find an empty queue and simply loop.
            m_Semaphore.WaitForSignal();
            {
                Mutex::AutoLock lock(m_Mutex);
                // Copying the pointers out lets callers queue more commands while the batch does
                // its slow file work.
                batch.assign(m_Queue.begin(), m_Queue.end());
                m_Queue.clear();
            }
            for (AsyncReadCommand* command : batch)
                Process(*command);
            batch.clear();
        }
    }

    void Process(AsyncReadCommand& command)
    {
        switch (command.kind)
        {
            case AsyncReadCommand::kCloseAllFiles:
                m_Cache.ForceCloseAll();
                SetStatus(command, AsyncReadCommand::kCompleted);
                return;
            case AsyncReadCommand::kCloseFile:
                m_Cache.ForceClose(command.path.c_str());
                SetStatus(command, AsyncReadCommand::kCompleted);
                return;
            case AsyncReadCommand::kRead:
            {
                File* file = m_Cache.OpenCached(command.path.c_str());
                bool ok = false;
                // File::Read takes int arguments, so an offset or size above 0x7FFFFFFF fails here
                // instead of turning negative in the casts.
                if (file != nullptr && command.offset <= 0x7FFFFFFFu && command.size <= 0x7FFFFFFFu)
                {
                    const int read = file->Read(static_cast<int>(command.offset), command.buffer,
                                                static_cast<int>(command.size));
                    // A short read counts as failure: 5 bytes asked at offset 8 of a 10-byte file
                    // can't be filled. A read of size 0 completes if the file opens.
                    ok = static_cast<uint32_t>(read) == command.size;
                }
                SetStatus(command, ok ? AsyncReadCommand::kCompleted : AsyncReadCommand::kFailed);
                return;
            }
            default:
                SetStatus(command, AsyncReadCommand::kFailed);
                return;
        }
    }

    void SetStatus(AsyncReadCommand& command, int32_t status)
    {
        Mutex::AutoLock lock(m_Mutex);
        SetStatusLocked(command, status);
    }

    static void SetStatusLocked(AsyncReadCommand& command, int32_t status)
    {
        // The waiter may free the command as soon as it sees the new status:
        // read the flag first.
        const bool waiting = command.waiting;
        command.status = status;
        if (waiting)
            command.semaphore.Signal();
    }

    CommandQueue m_Queue;
    Mutex m_Mutex;
    Thread m_Thread;
    Semaphore m_Semaphore;
    OpenFileCache m_Cache;
};

AsyncReadManagerThreaded* gManager = nullptr;
}

void InitializeAsyncReadManager()
{
    if (gManager != nullptr)
        return;
    void* memory = malloc_internal(sizeof(AsyncReadManagerThreaded), alignof(AsyncReadManagerThreaded), kMemFile, 0,
                                   "", __LINE__);
    gManager = new (memory) AsyncReadManagerThreaded();
    gManager->Start();
}

void CleanupAsyncReadManager()
{
    if (gManager == nullptr)
        return;
    gManager->Stop();
    // The object was built by placement new in memory from malloc_internal, so it is destroyed by
    // hand and freed under the same label.
    gManager->~AsyncReadManagerThreaded();
    free_alloc_internal(gManager, kMemFile);
    gManager = nullptr;
}

bool IsAsyncReadManagerRunning()
{
    return gManager != nullptr;
}

void AsyncReadRequest(AsyncReadCommand* command)
{
    if (gManager == nullptr)
    {
        command->status = AsyncReadCommand::kFailed;
        return;
    }
    gManager->Request(command);
}

void AsyncReadWaitDone(AsyncReadCommand* command)
{
    if (gManager == nullptr)
        return;
    gManager->WaitDone(command);
}

bool AsyncReadInProgress(const AsyncReadCommand* command)
{
    // With no manager there is no thread that could change the status, so reading it without a
    // lock is fine.
    if (gManager == nullptr)
        return command->status == AsyncReadCommand::kInProgress;
    return gManager->InProgress(command);
}

void AsyncReadForceCloseFile(const char* path)
{
    // The command can live on the stack because the wait below doesn't return before the thread
    // has finished with it. Without a manager the request fails at once and the wait returns
    // immediately.
    AsyncReadCommand command;
    command.path = path;
    command.kind = AsyncReadCommand::kCloseFile;
    AsyncReadRequest(&command);
    AsyncReadWaitDone(&command);
}
