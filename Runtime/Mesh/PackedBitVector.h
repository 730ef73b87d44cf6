// Bit-packed arrays of quantised floats, unsigned integers and unit
// quaternions, as compressed meshes and compressed animation store them.
//
// Bit stream: values follow one another, each from its least significant bit
// up; bit p is bit p % 8 of byte p / 8; item i of a vector of bit size b
// starts at bit i·b; unused high bits of the last byte are zero.
#pragma once

#include <cstdint>
#include <vector>

struct Quaternionf;

// Bytes a vector of count items of bits each needs.
inline uint64_t PackedByteCount(uint64_t count, uint32_t bits)
{
    return (count * bits + 7) / 8;
}

class PackedFloatVector
{
public:
    // The stored form; a vector of bytes aligns itself to 4.
    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }

    // Packs chunks x itemsPerChunk floats; chunk c starts at source + c x
    // chunkStride bytes. With adjust, a range above 1 adds ceil(log2(range))
    // bits so that large ranges keep their absolute precision.
    void PackFloats(const float* source, int itemsPerChunk, int chunkStride, int chunks, int bitSize, bool adjust);
    // Decodes chunks x itemsPerChunk values from item firstItem on (chunks -1:
    // every item from firstItem). Returns false, writing nothing, when the
    // items asked for do not exist or the vector is not consistent.
    bool UnpackFloats(float* destination, int itemsPerChunk, int chunkStride, uint32_t firstItem, int chunks) const;
    // A bit size of at most 32 and enough bytes for every item.
    bool IsConsistent() const;

    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    uint8_t m_BitSize = 0;
    std::vector<uint8_t> m_Data;
};

class PackedIntVector
{
public:
    // The stored form; a vector of bytes aligns itself to 4.
    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }

    void PackInts(const uint16_t* source, int count);
    void PackInts(const uint32_t* source, int count);
    // Decodes all m_NumItems items; false (nothing written) when inconsistent.
    bool UnpackInts(uint16_t* destination) const;
    bool UnpackInts(uint32_t* destination) const;
    bool IsConsistent() const;

    uint32_t m_NumItems = 0;
    uint8_t m_BitSize = 0;
    std::vector<uint8_t> m_Data;
};

// Each quaternion in 32 bits: a 3-bit header (bits 0-1 the dropped largest
// component, bit 2 its sign), then the three others in component order, the
// one after the dropped in 9 bits and the other two in 10.
class PackedQuatVector
{
public:
    // The stored form; a vector of bytes aligns itself to 4.
    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
    }

    void PackQuats(const Quaternionf* source, int count);
    bool UnpackQuats(Quaternionf* destination) const;
    bool IsConsistent() const;

    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;
};
