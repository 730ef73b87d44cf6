// Shared by the serialization tests: a log capture and small test classes.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Serialize/StaticArrayTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

inline std::vector<std::string>& CapturedLog()
{
    static std::vector<std::string> lines;
    return lines;
}

inline bool CaptureLogLine(LogType, const char* format, va_list args)
{
    char buffer[2048];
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

    static bool LogContains(const std::string& text)
    {
        for (const std::string& line : CapturedLog())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// Two fixed-capacity arrays of N (plain and class elements) and a field after
// them; every stored value is one 4-byte word, so a swapped stream is the
// written one with each word reversed.
struct FixedCell
{
    int32_t a = -1;
    float b = -1;
    static const char* GetTypeString() { return "Cell"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
    }
    bool operator==(const FixedCell&) const = default;
};

template <uint32_t N>
struct FixedArrays
{
    int32_t numbers[N];
    FixedCell cells[N];
    float after = 0;
    uint32_t keptNumbers = 0;  // not stored: what the last read kept

    FixedArrays()
    {
        for (uint32_t i = 0; i < N; ++i)
            numbers[i] = -1;
    }
    void Fill(int32_t base)
    {
        for (uint32_t i = 0; i < N; ++i)
        {
            numbers[i] = base + int32_t(i);
            cells[i] = FixedCell{base + 10 + int32_t(i), float(i) + 0.5f};
        }
    }
    static const char* GetTypeString() { return "Fixed"; }
    template <class T>
    void Transfer(T& transfer)
    {
        StaticArrayTransfer<int32_t> numbersView(numbers, &keptNumbers);
        transfer.Transfer(numbersView, "numbers");
        StaticArrayTransfer<FixedCell> cellsView(cells);
        transfer.Transfer(cellsView, "cells");
        transfer.Transfer(after, "after");
    }
};
