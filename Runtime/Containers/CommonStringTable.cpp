/*
 * Indexes the common string buffer in a 19-bucket hash table, so that a text can be swapped for
 * the buffer's own copy of it. StaticInitialize builds the one global table and StaticCleanup
 * destroys it; both are registered with the runtime. Entries point into the buffer, so the table
 * owns only its bucket arrays. FindCommonStringOrNull also works while no table exists, by
 * scanning the buffer.
 */
#include "Runtime/Containers/CommonStringTable.h"

#include <cstring>
#include <new>

#include "Runtime/Containers/CommonStringBuffer.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
CommonStringTable* gCommonStringTable = nullptr;

RegisterRuntimeInitializeAndCleanup gCommonStringTableRegistration(CommonStringTable::StaticInitialize,
                                                                   CommonStringTable::StaticCleanup, 0);
}

uint32_t CommonStringTable::Hash(const char* text)
{
    uint32_t h = 0;
    for (; *text != '\0'; ++text)
    {
        // Sign extension makes byte 0xC3 add 0xFFFFFFC3 (-61) whether or not the platform's char
        // is signed.
        const uint32_t c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*text)));
        const uint32_t x = (h << 4) + c;
        const uint32_t g = x & 0xF0000000u;
        // Folds the top four bits into bits 4-7 and clears them, so h stays below 2^28 and the
        // next shift loses nothing.
        h = (x ^ (g >> 24)) & ~g;
    }
    return h;
}

CommonStringTable::CommonStringTable()
{
    for (dynamic_array<Entry>& bucket : m_Buckets)
        bucket.set_memory_label(kMemString);
    using namespace Ludra::CommonString;
    for (const char* text = BufferBegin; text < BufferEnd; text += std::strlen(text) + 1)
    {
        const uint32_t hash = Hash(text);
        m_Buckets[hash % kBucketCount].push_back(Entry{hash, text});
    }
    for (dynamic_array<Entry>& bucket : m_Buckets)
        bucket.shrink_to_fit();
}

const char* CommonStringTable::FindCommonString(const char* text) const
{
    if (text == nullptr)
        return nullptr;
    // A pointer into the middle of a name also comes back unchanged.
    if (Ludra::CommonString::IsInBuffer(text))
        return text;
    const uint32_t hash = Hash(text);
    for (const Entry& entry : m_Buckets[hash % kBucketCount])
    {
        if (entry.hash == hash && std::strcmp(entry.text, text) == 0)
            return entry.text;
    }
    return nullptr;
}

void CommonStringTable::StaticInitialize()
{
    if (gCommonStringTable != nullptr)
        return;
    void* memory = malloc_internal(sizeof(CommonStringTable), 16, kMemString, 0, "", 0);
    gCommonStringTable = new (memory) CommonStringTable();
}

void CommonStringTable::StaticCleanup()
{
    if (gCommonStringTable == nullptr)
        return;
    // Placement new built the table in labelled memory, so the destructor runs by hand and the
    // block is freed under the same label.
    gCommonStringTable->~CommonStringTable();
    free_alloc_internal(gCommonStringTable, kMemString);
    gCommonStringTable = nullptr;
}

CommonStringTable* GetCommonStringTable()
{
    return gCommonStringTable;
}

const char* FindCommonStringOrNull(const char* text)
{
    if (gCommonStringTable != nullptr)
        return gCommonStringTable->FindCommonString(text);
    // Before start-up (static constructors): the same answer by a plain scan.
    using namespace Ludra::CommonString;
    if (text == nullptr || IsInBuffer(text))
        return text;
    for (const char* common = BufferBegin; common < BufferEnd; common += std::strlen(common) + 1)
    {
        if (std::strcmp(common, text) == 0)
            return common;
    }
    return nullptr;
}
