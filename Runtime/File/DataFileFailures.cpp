/*
 * Keeps a process-wide list of path and reason pairs behind one mutex. Both are function-local
 * statics, created on first use, so a failure can be recorded at any point during start-up.
 */
#include "Runtime/File/DataFileFailures.h"

#include "Runtime/Threads/Mutex.h"

namespace
{
// Written by the loading thread and the main thread.
Mutex& FailuresMutex()
{
    static Mutex mutex;
    return mutex;
}

// Hands out the bare list, so callers must hold FailuresMutex for as long as they use the
// reference.
std::vector<std::pair<std::string, std::string>>& Failures()
{
    static std::vector<std::pair<std::string, std::string>> failures;
    return failures;
}
}  // namespace

void RecordDataFileFailure(const std::string& path, const std::string& reason)
{
    Mutex::AutoLock lock(FailuresMutex());
    for (const auto& failure : Failures())
        if (failure.first == path)
            return;
    Failures().emplace_back(path, reason);
}

std::vector<std::pair<std::string, std::string>> GetDataFileFailures()
{
    // The returned copy is made before the lock is released, so the caller can walk it freely.
    Mutex::AutoLock lock(FailuresMutex());
    return Failures();
}

void ClearDataFileFailures()
{
    Mutex::AutoLock lock(FailuresMutex());
    Failures().clear();
}
