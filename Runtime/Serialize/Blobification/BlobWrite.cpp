/*
 * Appends a structure and the targets of its offset pointers to one growing buffer, a block for
 * each target. The header's templates walk the fields and call down here, while a stack of
 * contexts tracks the block being filled and the position in it. TransferPtrImpl predicts where
 * the next Push will place its block, so the two must be paired with the same alignment.
 */
#include "Runtime/Serialize/Blobification/BlobWrite.h"

bool IsBuildTarget64BitBlob(BuildTargetPlatform platform)
{
    return platform == 19 || platform == 24 || platform == 25;
}

BlobWrite::BlobWrite(Output& output, uint32_t flags, BuildTargetPlatform targetPlatform)
    : m_Output(output),
      m_TargetPlatform(targetPlatform),
      m_Offsets64(IsBuildTarget64BitBlob(targetPlatform)),
      m_Swap((flags & kTransferSwapBytes) != 0),
      m_Context(kMemSerialization)
{
    m_Flags = flags;
}

void BlobWrite::Push(size_t size, const void* source, size_t alignment)
{
    // Zero-filled from the start, so padding that no field writes reads 0.
    const size_t offset = (m_Output.size() + alignment - 1) & ~(alignment - 1);
    m_Context.push_back(TypeContext{offset, 0, source, size});
    m_Output.resize_initialized(offset + size, 0, true);
    // The block now exists, so structures nested by value are written in place instead of pushing
    // another.
    m_CopyPending = false;
}

void BlobWrite::AlignPosition(size_t alignment)
{
    TypeContext& top = m_Context.back();
    // Alignment counts from the output's start: a block at 20 with position 6, aligned to 8, goes
    // from 26 to 32, which is position 12.
    const size_t absolute = top.offset + top.position;
    top.position = ((absolute + alignment - 1) & ~(alignment - 1)) - top.offset;
}

// A structure whose fields outrun its measured size grows the output rather
// than write past it; BlobSize and the writer follow the same rules, so this
// is never needed for data they both walk.
void BlobWrite::WriteBytes(size_t location, const void* data, size_t size)
{
    if (location + size > m_Output.size())
        m_Output.resize_initialized(location + size, 0, true);
    std::memcpy(m_Output.data() + location, data, size);
}

void BlobWrite::WriteBasic(const void* data, size_t size)
{
    if (m_Context.empty())
        return;
    AlignPosition(size < 4 ? size : (size > 8 ? 8 : size));
    TypeContext& top = m_Context.back();
    uint8_t bytes[8];
    std::memcpy(bytes, data, size);
    if (m_Swap)
    {
        for (size_t i = 0; i < size / 2; ++i)
            std::swap(bytes[i], bytes[size - 1 - i]);
    }
    WriteBytes(top.offset + top.position, bytes, size);
    top.position += size;
}

void BlobWrite::TransferPtrImpl(bool valid, size_t alignment)
{
    AlignPosition(4);
    TypeContext& top = m_Context.back();
    const size_t location = top.offset + top.position;
    const size_t target = (m_Output.size() + alignment - 1) & ~(alignment - 1);
    // With 48 bytes of output and the field at 8, a 4-aligned target gets 48 - 8 = 40. Nothing may
    // be appended before the matching Push.
    WritePtrValueAtLocation(location, valid ? int64_t(target) - int64_t(location) : 0);
    m_Context.back().position += (m_Offsets64 ? 8 : 4) + (HasOffsetPtrWithDebugPtr() ? 4 : 0);
    m_CopyPending = valid;
}

void BlobWrite::WritePtrValueAtLocation(size_t location, int64_t value)
{
    uint32_t low = uint32_t(uint64_t(value));
    uint32_t high = uint32_t(uint64_t(value) >> 32);
    if (m_Swap)
    {
        low = __builtin_bswap32(low);
        high = __builtin_bswap32(high);
    }
    if (m_Offsets64)
    {
        // Swapping a 64-bit offset also exchanges its words.
        WriteBytes(location, m_Swap ? &high : &low, 4);
        WriteBytes(location + 4, m_Swap ? &low : &high, 4);
        return;
    }
    WriteBytes(location, &low, 4);
    // The running engine's slot after the offset: on this 64-bit host it
    // holds the offset's high word (0 inside a blob).
    if (HasOffsetPtrWithDebugPtr())
        WriteBytes(location + 4, &high, 4);
}
