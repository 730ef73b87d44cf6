/*
 * Keeps two blocks of a file in memory, each slot pairing a buffer with its own read command.
 * LockCacheBlock finds or requests the wanted block, starts reading the following one into the
 * other slot if that is idle, then waits for its own. A sequential reader thus tends to find its
 * next block loaded or on its way. DirectRead bypasses the slots with a separate command.
 */
#include "Runtime/File/SerializationCaching/FileCacherRead.h"

#include <algorithm>
#include <cstring>

#include "Runtime/File/FileVFS.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

FileCacherRead::FileCacherRead(const char* path, size_t cacheSize, size_t)
    : m_CacheSize(cacheSize)
    , m_FileSize(static_cast<size_t>(FileSystemEntry(path).Size()))
    , m_Path(PathToAbsolutePath(path))
{
    for (CacheBlock& block : m_Blocks)
        block.buffer = static_cast<uint8_t*>(malloc_internal(m_CacheSize, 16, kMemFile, 0, "", __LINE__));
}

FileCacherRead::~FileCacherRead()
{
    // The read thread writes into these buffers, so both commands must finish before the memory is
    // freed.
    for (AsyncReadCommand& command : m_Commands)
        AsyncReadWaitDone(&command);
    for (CacheBlock& block : m_Blocks)
        free_alloc_internal(block.buffer, kMemFile);
    AsyncReadForceCloseFile(m_Path.c_str());
}

bool FileCacherRead::InProgress(int slot) const
{
    return AsyncReadInProgress(&m_Commands[slot]);
}

bool FileCacherRead::Request(int block, AsyncReadCommand& command, int slot)
{
    const size_t start = static_cast<size_t>(block) * m_CacheSize;
    // With 100-byte blocks and a 250-byte file, block 2 reads 50 bytes at offset 200, while block
    // 3 returns false and leaves the slot and its command untouched.
    if (start >= m_FileSize)
        return false;
    const size_t size = std::min(m_CacheSize, m_FileSize - start);
    command.path = m_Path;
    command.buffer = m_Blocks[slot].buffer;
    command.size = static_cast<uint32_t>(size);
    command.offset = static_cast<uint32_t>(start);
    command.kind = AsyncReadCommand::kRead;
    m_Blocks[slot].block = block;
    AsyncReadRequest(&command);
    return true;
}

int FileCacherRead::RequestBlock(int block)
{
    for (int slot = 0; slot < 2; ++slot)
    {
        // A match may still be loading; LockCacheBlock waits on the slot's command before using
        // the bytes.
        if (m_Blocks[slot].block == block)
            return slot;
    }
    int chosen = -1;
    for (int slot = 0; slot < 2; ++slot)
    {
        // With both slots idle the later one wins, slot 1.
        if (!InProgress(slot))
            chosen = slot;
    }
    if (chosen < 0)
    {
        AsyncReadWaitDone(&m_Commands[0]);
        chosen = 0;
    }
    // Clearing the number makes LockCacheBlock see a mismatch and hand out an empty range.
    if (!Request(block, m_Commands[chosen], chosen))
        m_Blocks[chosen].block = -1;
    return chosen;
}

void FileCacherRead::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    const int slot = RequestBlock(block);
    const int other = 1 - slot;
    // Queued before the wait below, so the read-ahead is already under way while the caller
    // blocks; after the file's last block Request declines.
    if (!InProgress(other) && m_Blocks[other].block != block + 1)
        Request(block + 1, m_Commands[other], other);

    AsyncReadCommand& command = m_Commands[slot];
    AsyncReadWaitDone(&command);
    CacheBlock& cache = m_Blocks[slot];
    cache.locked = true;
    *begin = cache.buffer;
    if (cache.block != block)
    {
        // Past the end of the file: no bytes.
        *end = cache.buffer;
        return;
    }
    const size_t start = static_cast<size_t>(block) * m_CacheSize;
    const size_t size = std::min(m_CacheSize, m_FileSize - start);
    if (command.status == AsyncReadCommand::kFailed)
    {
        // The reader sees zeros rather than stale bytes of another block;
        // the block is asked for again next time.
        std::memset(cache.buffer, 0, size);
        cache.block = -1;
        ErrorString(Format("Reading block %d of '%s' failed", block, m_Path.c_str()).c_str());
    }
    *end = cache.buffer + size;
}

void FileCacherRead::UnlockCacheBlock(int block)
{
    for (CacheBlock& cache : m_Blocks)
    {
        if (cache.locked && cache.block == block)
            cache.locked = false;
    }
}

void FileCacherRead::DirectRead(void* destination, size_t position, size_t size)
{
    // Testing position first keeps the unsigned subtraction from wrapping.
    if (position > m_FileSize || m_FileSize - position < size)
        DebugStringToFile("m_FileSize - position < size", 0, "", __LINE__, LogMode::ModuleFailure);
    m_DirectCommand.path = m_Path;
    m_DirectCommand.buffer = destination;
    m_DirectCommand.size = static_cast<uint32_t>(size);
    m_DirectCommand.offset = static_cast<uint32_t>(position);
    m_DirectCommand.kind = AsyncReadCommand::kRead;
    AsyncReadRequest(&m_DirectCommand);
    AsyncReadWaitDone(&m_DirectCommand);
}
