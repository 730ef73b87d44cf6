// The size header in front of blocks that allocators take straight from the
// system heap. The raw block is size + alignment + header - 1 bytes; the gap in
// front of the header makes the caller's pointer aligned. A set bit 0 in the
// header word says a gap is present; its length is stored in the word below
// the header, and the gap is filled with 0xAA.
//
// The words are 64 bits wide so that blocks of 2 GB and more keep their size;
// the raw block is at least 8-byte aligned, so the gap is a multiple of 8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace AllocationHeader
{
inline constexpr size_t kHeaderSize = sizeof(uint64_t);

// The raw size for a request, or 0 when it cannot be represented.
inline size_t RawSize(size_t size, size_t align)
{
    if (size > (SIZE_MAX >> 2) - align)
        return 0;
    return size + align + kHeaderSize - 1;
}

inline size_t GapFor(const void* raw, size_t align)
{
    return (0 - (reinterpret_cast<uintptr_t>(raw) + kHeaderSize)) & (align - 1);
}

// Writes the header into a raw block and returns the caller's pointer.
inline void* Init(void* raw, size_t size, size_t align)
{
    const size_t gap = GapFor(raw, align);
    auto* bytes = static_cast<unsigned char*>(raw);
    uint64_t header = static_cast<uint64_t>(size) << 1;
    if (gap != 0)
    {
        // The gap is a multiple of 8 and ends with its length word.
        if (gap > sizeof(uint64_t))
            std::memset(bytes, 0xAA, gap - sizeof(uint64_t));
        const uint64_t gapWord = gap;
        std::memcpy(bytes + gap - sizeof(uint64_t), &gapWord, sizeof(gapWord));
        header |= 1;
    }
    std::memcpy(bytes + gap, &header, sizeof(header));
    return bytes + gap + kHeaderSize;
}

inline uint64_t HeaderWord(const void* p)
{
    uint64_t header;
    std::memcpy(&header, static_cast<const unsigned char*>(p) - kHeaderSize, sizeof(header));
    return header;
}

inline size_t GetRequestedSize(const void* p)
{
    return static_cast<size_t>(HeaderWord(p) >> 1);
}

inline size_t GetGap(const void* p)
{
    if ((HeaderWord(p) & 1) == 0)
        return 0;
    uint64_t gap;
    std::memcpy(&gap, static_cast<const unsigned char*>(p) - kHeaderSize - sizeof(uint64_t), sizeof(gap));
    return static_cast<size_t>(gap);
}

inline void* GetRawPointer(const void* p)
{
    return const_cast<unsigned char*>(static_cast<const unsigned char*>(p)) - kHeaderSize - GetGap(p);
}
}
