// Shared by the serialization tests: a log capture and small test classes.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Utilities/LogAssert.h"

// Formatted log entries pass through CaptureLogLine into one list shared by the whole program,
// which the fixture empties before each test and LogContains searches.
inline std::vector<std::string>& CapturedLog()
{
    static std::vector<std::string> lines;
    return lines;
}

inline bool CaptureLogLine(LogType, const char* format, va_list args)
{
    char buffer[2048];
    // Cuts an entry at 2047 characters plus the terminator, so text beyond that is never found.
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    CapturedLog().push_back(buffer);
    return false;
}

class SerializeLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CapturedLog().clear();
        SetLogEntryHandler(CaptureLogLine);
    }
    void TearDown() override { SetLogEntryHandler(nullptr); }

    // Case-sensitive substring match within a single entry; text split over two entries does not
    // match.
    static bool LogContains(const std::string& text)
    {
        for (const std::string& line : CapturedLog())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};
