// Maps any text to its copy in the common string buffer.
#pragma once

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"

class CommonStringTable
{
public:
    static constexpr int kBucketCount = 19;

    struct Entry
    {
        uint32_t hash;
        const char* text;
    };

    CommonStringTable();

    // The text itself when it already points into the buffer; the buffer's
    // equal string; null for a null text or one the buffer lacks.
    const char* FindCommonString(const char* text) const;

    static void StaticInitialize();
    static void StaticCleanup();

    // ELF (PJW) hash over the bytes taken as signed values.
    static uint32_t Hash(const char* text);

private:
    dynamic_array<Entry> m_Buckets[kBucketCount];
};

// Null before runtime initialisation and after clean-up.
CommonStringTable* GetCommonStringTable();

// The table's answer; before the table exists, the same answer found slowly.
const char* FindCommonStringOrNull(const char* text);
