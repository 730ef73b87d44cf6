/*
 * Packs floats, unsigned integers and unit quaternions into a bit stream and decodes them again.
 * Each pack method settles the item count and field widths, sizes m_Data to match and zeroes it,
 * then sends its codes through a BitWriter. Each unpack method calls IsConsistent first and then
 * reads the same widths in the same order through a BitReader. Neither the writer nor the reader
 * checks bounds, so that sizing and that check are what keep them within the bytes.
 */
#include "Runtime/Mesh/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Math/Quaternion.h"

namespace
{
// Codes are 64-bit so that a 32-bit field's largest code, 2^32 - 1, and the
// shifts that build it stay defined.
uint64_t MaxCode(uint32_t bits)
{
    return (uint64_t(1) << bits) - 1;
}

class BitWriter
{
public:
    explicit BitWriter(std::vector<uint8_t>& data) : m_Data(data) {}
    // ORs the code's low bits in, a byte at a time (the bytes start zero).
    void Write(uint64_t code, uint32_t bits)
    {
        // Bits above the field would be ORed into the item that follows, so they are cleared. The
        // test avoids a shift by 64, which is undefined.
        if (bits < 64)
            code &= (uint64_t(1) << bits) - 1;
        uint64_t at = m_Bit >> 3;
        uint32_t shift = uint32_t(m_Bit & 7);
        m_Bit += bits;
        for (int32_t left = int32_t(bits); left > 0; ++at)
        {
            m_Data[at] |= uint8_t(code << shift);
            // The first byte takes 8 - shift bits and later ones 8. For 9 bits at shift 5, left
            // runs 9, 6, -2: three bits go into the first byte and six into the next.
            code >>= 8 - shift;
            left -= int32_t(8 - shift);
            shift = 0;
        }
    }

private:
    std::vector<uint8_t>& m_Data;
    uint64_t m_Bit = 0;
};

class BitReader
{
public:
    BitReader(const std::vector<uint8_t>& data, uint64_t firstBit) : m_Data(data), m_Bit(firstBit) {}
    // The code's bytes, at most five for 32 bits at any offset, assembled in
    // stream order whatever the host's byte order.
    uint64_t Read(uint32_t bits)
    {
        const uint64_t first = m_Bit >> 3;
        const uint32_t shift = uint32_t(m_Bit & 7);
        // Rounds up to the bytes the field touches: 10 bits at shift 7 give (7 + 10 + 7) >> 3 = 3.
        const uint32_t bytes = (shift + bits + 7) >> 3;
        uint64_t word = 0;
        for (uint32_t i = 0; i < bytes; ++i)
            word |= uint64_t(m_Data[first + i]) << (8 * i);
        m_Bit += bits;
        return bits == 0 ? 0 : (word >> shift) & MaxCode(bits);
    }

private:
    const std::vector<uint8_t>& m_Data;
    uint64_t m_Bit;
};

template <typename T>
void PackIntsImpl(PackedIntVector& v, const T* source, int count)
{
    v.m_NumItems = count > 0 ? uint32_t(count) : 0;
    T largest = 0;
    for (int i = 0; i < count; ++i)
        largest = std::max(largest, source[i]);
    uint32_t bits = 0;
    // Finds the smallest width that holds the largest value: 5 stops at 3 bits. An empty or
    // all-zero array stops at 0 and stores no bytes, only its count.
    while (bits < 32 && (uint64_t(largest) >> bits) != 0)
        ++bits;
    v.m_BitSize = uint8_t(bits);
    v.m_Data.assign(size_t(PackedByteCount(v.m_NumItems, bits)), 0);
    BitWriter writer(v.m_Data);
    for (uint32_t i = 0; i < v.m_NumItems; ++i)
        writer.Write(uint64_t(source[i]), bits);
}

template <typename T>
bool UnpackIntsImpl(const PackedIntVector& v, T* destination)
{
    if (!v.IsConsistent())
        return false;
    BitReader reader(v.m_Data, 0);
    for (uint32_t i = 0; i < v.m_NumItems; ++i)
        destination[i] = T(reader.Read(v.m_BitSize));
    return true;
}
}  // namespace

void PackedFloatVector::PackFloats(const float* source, int itemsPerChunk, int chunkStride, int chunks, int bitSize,
                                   bool adjust)
{
    const int items = std::max(0, itemsPerChunk);
    const int chunkCount = std::max(0, chunks);
    // chunkStride counts bytes and need not keep the floats aligned, hence the memcpy.
    auto at = [&](int c, int k) {
        float f;
        std::memcpy(&f, reinterpret_cast<const uint8_t*>(source) + size_t(c) * size_t(chunkStride) + size_t(k) * 4, 4);
        return f;
    };
    // Starting from the infinities lets the first finite value set both ends. With no items they
    // stay infinite, which is why both are reset below.
    float minimum = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    for (int c = 0; c < chunkCount; ++c)
        for (int k = 0; k < items; ++k)
        {
            const float f = at(c, k);
            if (f < minimum)
                minimum = f;
            if (f > maximum)
                maximum = f;
        }
    m_NumItems = uint32_t(chunkCount) * uint32_t(items);
    if (m_NumItems == 0)
        minimum = maximum = 0.0f;
    m_Range = maximum - minimum;
    int bits = bitSize;
    // Each doubling of the range costs a bit and each halving saves one: a range of 1000 adds
    // ceil(9.97) = 10 to bitSize, and one of 0.25 takes 2 away.
    if (m_Range > 0.0f && adjust)
        bits += int(std::ceil(std::log2(m_Range)));
    bits = std::clamp(bits, 0, 32);
    // Equal values need no codes, since m_Start alone restores them. This follows the clamp so
    // that it overrides whatever bitSize and adjust gave.
    if (minimum == maximum)
        bits = 0;
    m_Start = minimum;
    m_BitSize = uint8_t(bits);
    m_Data.assign(size_t(PackedByteCount(m_NumItems, m_BitSize)), 0);
    if (bits == 0)
        return;
    const float scale = m_Range > 0.0f ? 1.0f / m_Range : 0.0f;
    const uint64_t maxCode = MaxCode(m_BitSize);
    BitWriter writer(m_Data);
    for (int c = 0; c < chunkCount; ++c)
        for (int k = 0; k < items; ++k)
        {
            const float t = std::clamp((at(c, k) - m_Start) * scale, 0.0f, 1.0f);
            // Rounds to the nearest code, in double because a float cannot hold 2^32 - 1. With 8
            // bits, t = 0.25 gives 63.75 + 0.5, stored as 64.
            const uint64_t code = std::min(maxCode, uint64_t(double(t) * double(maxCode) + 0.5));
            writer.Write(code, m_BitSize);
        }
}

bool PackedFloatVector::IsConsistent() const
{
    // Transfer can fill the fields with values no pack method produced. The size limit matches the
    // widest field the reader handles; spare bytes are accepted.
    return m_BitSize <= 32 && m_Data.size() >= PackedByteCount(m_NumItems, m_BitSize);
}

bool PackedFloatVector::UnpackFloats(float* destination, int itemsPerChunk, int chunkStride, uint32_t firstItem,
                                     int chunks) const
{
    if (!IsConsistent() || itemsPerChunk <= 0 || firstItem > m_NumItems)
        return false;
    // With -1, a partial chunk at the end is left out: 10 items from item 1 on, 4 to a chunk, give
    // 9 / 4 = 2 chunks.
    const uint64_t count = chunks == -1 ? (m_NumItems - firstItem) / uint32_t(itemsPerChunk) : uint64_t(chunks);
    // The sum is taken in 64 bits, so a huge chunk count cannot wrap round to a value that passes.
    if (chunks < -1 || uint64_t(firstItem) + count * uint32_t(itemsPerChunk) > m_NumItems)
        return false;
    // Zero bits need their own case because MaxCode(0) is 0 and would be the divisor. The step is
    // then unused, as each value is m_Start.
    const double step = m_BitSize == 0 ? double(m_Range) : double(m_Range) / double(MaxCode(m_BitSize));
    BitReader reader(m_Data, uint64_t(firstItem) * m_BitSize);
    for (uint64_t c = 0; c < count; ++c)
    {
        uint8_t* chunk = reinterpret_cast<uint8_t*>(destination) + c * size_t(chunkStride);
        for (int k = 0; k < itemsPerChunk; ++k)
        {
            const float value = m_BitSize == 0 ? m_Start : float(double(reader.Read(m_BitSize)) * step + m_Start);
            std::memcpy(chunk + size_t(k) * 4, &value, 4);
        }
    }
    return true;
}

void PackedIntVector::PackInts(const uint16_t* source, int count)
{
    PackIntsImpl(*this, source, count);
}

void PackedIntVector::PackInts(const uint32_t* source, int count)
{
    PackIntsImpl(*this, source, count);
}

bool PackedIntVector::UnpackInts(uint16_t* destination) const
{
    return UnpackIntsImpl(*this, destination);
}

bool PackedIntVector::UnpackInts(uint32_t* destination) const
{
    return UnpackIntsImpl(*this, destination);
}

bool PackedIntVector::IsConsistent() const
{
    return m_BitSize <= 32 && m_Data.size() >= PackedByteCount(m_NumItems, m_BitSize);
}

void PackedQuatVector::PackQuats(const Quaternionf* source, int count)
{
    m_NumItems = count > 0 ? uint32_t(count) : 0;
    m_Data.assign(size_t(m_NumItems) * 4, 0);
    BitWriter writer(m_Data);
    for (uint32_t i = 0; i < m_NumItems; ++i)
    {
        const float q[4] = {source[i].x, source[i].y, source[i].z, source[i].w};
        int largest = 0;
        // The strict comparison keeps the lowest index among components of equal magnitude.
        for (int k = 1; k < 4; ++k)
            if (std::fabs(q[k]) > std::fabs(q[largest]))
                largest = k;
        writer.Write(uint64_t(largest) + (q[largest] < 0.0f ? 4u : 0u), 3);
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            // 3 + 9 + 10 + 10 = 32 bits, exactly the four bytes reserved for each quaternion.
            // UnpackQuats repeats this choice, and the two must agree or every later field is read
            // from the wrong bit.
            const uint32_t bits = k == (largest + 1) % 4 ? 9 : 10;
            const float t = std::clamp((q[k] + 1.0f) * 0.5f, 0.0f, 1.0f);
            // Truncates instead of rounding, so 0 in 9 bits becomes 255, not 255.5, and decodes as
            // 255 / 255.5 - 1, about -0.002.
            writer.Write(uint64_t(t * float(MaxCode(bits))), bits);
        }
    }
}

bool PackedQuatVector::IsConsistent() const
{
    return m_Data.size() >= uint64_t(m_NumItems) * 4;
}

bool PackedQuatVector::UnpackQuats(Quaternionf* destination) const
{
    if (!IsConsistent())
        return false;
    BitReader reader(m_Data, 0);
    for (uint32_t i = 0; i < m_NumItems; ++i)
    {
        const uint32_t header = uint32_t(reader.Read(3));
        const int largest = int(header & 3u);
        float q[4] = {0, 0, 0, 0};
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            const uint32_t bits = k == (largest + 1) % 4 ? 9 : 10;
            q[k] = float(double(reader.Read(bits)) / (double(MaxCode(bits)) * 0.5) - 1.0);
            sum += q[k] * q[k];
        }
        // The dropped component follows from unit length, so a quaternion that was not normalised
        // does not come back as it was. The max covers codes whose three squares add up to more
        // than 1, where the root would be NaN.
        const float rest = std::sqrt(std::max(0.0f, 1.0f - sum));
        q[largest] = (header & 4u) != 0 ? -rest : rest;
        destination[i].x = q[0];
        destination[i].y = q[1];
        destination[i].z = q[2];
        destination[i].w = q[3];
    }
    return true;
}
