/*
 * Keeps a process-wide hash table from texture identifiers to native names behind a single mutex.
 * Every public operation takes the lock and then makes sure the map's reserved keys are set, so
 * calling Initialize first is optional. Queries, updates and removals turn the two reserved
 * identifiers away before locking.
 */
#include "Runtime/GfxDevice/TextureIdMap.h"

#include "Runtime/Containers/DenseHashMap.h"
#include "Runtime/Containers/HashFunctions.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
// The native names are 32-bit, as a long is on the 32-bit target.
using TextureMap = dense_hash_map<TextureID, uint32_t, TextureIdMap::TextureIDHashFunctor>;

// The dense map marks empty and erased buckets with these two keys, so neither can be stored as an
// entry.
constexpr TextureID kEmptyKey = TextureID(-1);
constexpr TextureID kDeletedKey = TextureID(-2);

struct Table
{
    Mutex mutex;
    TextureMap map;
    bool inited = false;

    // Call with the mutex held, as the flag is a plain bool. The empty key has to be set before
    // the map is used.
    void EnsureKeys()
    {
        if (inited)
            return;
        map.set_empty_key(kEmptyKey);
        map.set_deleted_key(kDeletedKey);
        inited = true;
    }
};

Table& GetTable()
{
    // Never deleted, so the table stays usable while other static objects are being destroyed.
    static Table* table = new Table();
    return *table;
}
}  // namespace

size_t TextureIdMap::TextureIDHashFunctor::operator()(TextureID texture) const
{
    return JenkinsHash32(texture);
}

void TextureIdMap::Initialize()
{
    Table& table = GetTable();
    Mutex::AutoLock lock(table.mutex);
    table.EnsureKeys();
}

uint32_t TextureIdMap::QueryNativeTexture(TextureID texture)
{
    if (texture == kEmptyKey || texture == kDeletedKey)
        return 0;
    Table& table = GetTable();
    Mutex::AutoLock lock(table.mutex);
    table.EnsureKeys();
    auto it = table.map.find(texture);
    // An entry stored as 0 looks the same as a missing one.
    return it != table.map.end() ? it->second : 0;
}

void TextureIdMap::UpdateTexture(TextureID texture, uint32_t nativeTexture)
{
    if (texture == kEmptyKey || texture == kDeletedKey)
        return;
    Table& table = GetTable();
    Mutex::AutoLock lock(table.mutex);
    table.EnsureKeys();
    table.map[texture] = nativeTexture;
}

void TextureIdMap::RemoveTexture(TextureID texture)
{
    if (texture == kEmptyKey || texture == kDeletedKey)
        return;
    Table& table = GetTable();
    Mutex::AutoLock lock(table.mutex);
    table.EnsureKeys();
    table.map.erase(texture);
}

size_t TextureIdMap::Size()
{
    Table& table = GetTable();
    Mutex::AutoLock lock(table.mutex);
    table.EnsureKeys();
    return table.map.size();
}
