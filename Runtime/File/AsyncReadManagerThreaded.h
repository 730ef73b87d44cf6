// Reads of serialized data go through one thread, "AsyncReadManager": callers
// queue read commands and wait for them; the thread keeps the last few files
// open between requests.
#pragma once

#include <cstdint>

#include "Runtime/Containers/LudraStr.h"
#include "Runtime/Threads/Semaphore.h"

struct AsyncReadCommand
{
    enum Status : int32_t
    {
        kCompleted = 0,
        kInProgress = 1,
        kFailed = 2,
        kNotRequested = 3,
    };
    enum Kind : int32_t
    {
        kRead = 0,
        kCloseFile = 1,
        kCloseAllFiles = 2,
    };

    // The command and its buffer must stay alive until the status leaves 1.
    LudraStr path;
    void* buffer = nullptr;
    uint32_t size = 0;
    uint32_t offset = 0;
    int32_t status = kNotRequested;
    int32_t kind = kRead;
    bool waiting = false;
    Semaphore semaphore;
};

void InitializeAsyncReadManager();
void CleanupAsyncReadManager();
bool IsAsyncReadManagerRunning();

// Queues the command and returns at once. Without a running manager the
// command fails at once.
void AsyncReadRequest(AsyncReadCommand* command);
// Returns when the command has completed or failed.
void AsyncReadWaitDone(AsyncReadCommand* command);
// Whether the read thread still has the command. The thread sets the status
// under the manager's lock: a caller that has not waited for the command
// reads it through here, never the field.
bool AsyncReadInProgress(const AsyncReadCommand* command);
// Closes the file in the read thread's cache before returning.
void AsyncReadForceCloseFile(const char* path);
