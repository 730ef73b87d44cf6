/*
 * Grows a list of separately allocated blocks as they are locked and trims it when writing
 * completes. Blocks stay allocated between writes, and growing the list does not move them, so a
 * block's address holds until a trim or the destructor frees it.
 */
#include "Runtime/File/SerializationCaching/BlockMemoryCacheWriter.h"

#include "Runtime/Allocator/MemoryManager.h"

namespace
{
constexpr size_t kBlockAlignment = 16;
constexpr size_t kReservedBlockSlots = 256;
}  // namespace

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemLabelId label) : m_Blocks(label), m_Label(label)
{
    m_Blocks.reserve(kReservedBlockSlots);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    ResizeBlocks(0);
}

void BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    while (m_Blocks.size() > count)
    {
        free_alloc_internal(m_Blocks.back(), m_Label);
        m_Blocks.pop_back();
    }
    while (m_Blocks.size() < count)
        m_Blocks.push_back(static_cast<uint8_t*>(malloc_internal(kBlockSize, kBlockAlignment, m_Label, 0, "", 0)));
}

void BlockMemoryCacheWriter::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    ++m_LockCount;
    if (m_Blocks.size() < size_t(block) + 1)
        ResizeBlocks(size_t(block) + 1);
    *begin = m_Blocks[size_t(block)];
    *end = *begin + kBlockSize;
}

bool BlockMemoryCacheWriter::CompleteWriting(size_t length)
{
    m_FileLength = length;
    // The extra block is kept even for exact multiples: 700 bytes keep 700 / 256 + 1 = 3 blocks,
    // 256 keep 2 and 0 keep 1.
    ResizeBlocks(length / kBlockSize + 1);
    return true;
}
