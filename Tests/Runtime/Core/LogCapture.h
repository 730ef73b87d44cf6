// Captures the engine's console lines for tests. Background threads (the
// loading thread, the read thread, job workers) log too, so every access to
// the captured lines takes one lock and readers get a copy.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogWriter.h"

namespace testlog
{
// The lines and their lock are never destroyed: a process that ends with its
// engine still running (the screen harness's children do) has threads that
// log while exit destroys the statics.
inline std::mutex& Mutex()
{
    static std::mutex& mutex = *new std::mutex;
    return mutex;
}

inline std::vector<std::string>& Storage()
{
    static std::vector<std::string>& lines = *new std::vector<std::string>;
    return lines;
}

inline std::vector<std::string> Lines()
{
    FlushLogWriter();
    std::lock_guard<std::mutex> lock(Mutex());
    return Storage();
}

inline void Clear()
{
    std::lock_guard<std::mutex> lock(Mutex());
    Storage().clear();
}

inline bool Contains(const std::string& part)
{
    FlushLogWriter();
    std::lock_guard<std::mutex> lock(Mutex());
    for (const std::string& line : Storage())
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// How many captured lines contain the part.
inline int Count(const std::string& part)
{
    FlushLogWriter();
    std::lock_guard<std::mutex> lock(Mutex());
    int count = 0;
    for (const std::string& line : Storage())
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// A log entry handler that records only errors, failed assertions, warnings
// and exceptions, for tests that want a quiet run and not its notes.
inline bool RecordProblems(::LogType type, const char* format, va_list args)
{
    if (type == LogType_Log || type == LogType_Console)
        return false;
    char text[4096];
    std::vsnprintf(text, sizeof(text), format, args);
    std::lock_guard<std::mutex> lock(Mutex());
    Storage().push_back(text);
    return false;
}

// A log entry observer that records each entry's condition.
inline void Observe(const char* condition, const char*, int32_t, int32_t)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Storage().push_back(condition);
}

// A log entry handler that records every line; `letThrough` decides whether
// the console file is written as well.
template <bool letThrough>
bool Record(::LogType, const char* format, va_list args)
{
    char text[4096];
    std::vsnprintf(text, sizeof(text), format, args);
    std::lock_guard<std::mutex> lock(Mutex());
    Storage().push_back(text);
    return letThrough;
}
}  // namespace testlog
