/*
 * Packs values into a byte vector at any bit position and reads them back, with m_Bits marking the
 * end of the written data and m_Read the next bit to read. Writes go through AppendBits, or
 * through one memcpy when the stream stands on a byte boundary. Reads compare their size with the
 * unread count first, because TakeBits and PeekBits check nothing. m_Read must not pass m_Bits:
 * the unread count is their unsigned difference and would wrap.
 */
#include "Platform/Native/NetTransport/BitStream.h"

#include <cstring>

// The data must not point into this stream's own buffer, since Reserve may reallocate it and
// memcpy allows no overlap.
void BitStream::SetData(const uint8_t* data, size_t size)
{
    m_Bits = 0;
    m_Read = 0;
    Reserve(size * 8);
    if (size > 0)
        std::memcpy(m_Data.data(), data, size);
    m_Bits = size * 8;
}

void BitStream::SetDataBits(const uint8_t* data, size_t bits)
{
    SetData(data, (bits + 7) / 8);
    // Has to follow SetData, which counts whole bytes: for 12 bits it copies 2 bytes and sets 16,
    // and this cuts the count back to 12.
    m_Bits = bits;
}

void BitStream::Grow(size_t bytes)
{
    // At least doubling keeps repeated small appends from reallocating each time. resize keeps the
    // old bytes and zeroes the new ones.
    m_Data.resize(bytes > 2 * m_Data.size() ? bytes : 2 * m_Data.size());
}

uint64_t BitStream::PeekBits(size_t at, unsigned count) const
{
    uint64_t value = 0;
    while (count > 0)
    {
        // Each pass takes what the current byte can still give. For 4 bits at position 6, the
        // first pass takes the low 2 bits of byte 0 and the second the top 2 bits of byte 1.
        const unsigned used = unsigned(at & 7);
        const unsigned room = 8 - used;
        const unsigned take = count < room ? count : room;
        const unsigned chunk = (m_Data[at >> 3] >> (room - take)) & ((1u << take) - 1);
        value = (value << take) | chunk;
        at += take;
        count -= take;
    }
    return value;
}

uint64_t BitStream::TakeBits(unsigned count)
{
    const uint64_t value = PeekBits(m_Read, count);
    m_Read += count;
    return value;
}

// The field's bytes, least significant first, laid end to end make one run
// of exactly `bits` bits: appended at once rather than a byte at a time.
void BitStream::WriteRaw(uint64_t value, unsigned bits)
{
    // For the 12-bit value 0xABC the loop puts 0xBC into run, then the remaining 4 bits make it
    // 0xBCA.
    uint64_t run = 0;
    unsigned shift = 0;
    unsigned left = bits;
    for (; left >= 8; left -= 8, shift += 8)
        run = (run << 8) | ((value >> shift) & 0xffu);
    if (left > 0)
        run = (run << left) | ((value >> shift) & ((1u << left) - 1));
    if (bits > 0)
        AppendBits(run, bits);
}

void BitStream::WriteBytes(const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if ((m_Bits & 7) == 0)
    {
        Reserve(m_Bits + size * 8);
        if (size > 0)
            std::memcpy(m_Data.data() + m_Bits / 8, bytes, size);
        m_Bits += size * 8;
        return;
    }
    for (size_t i = 0; i < size; ++i)
        AppendBits(bytes[i], 8);
}

void BitStream::WriteAddress(const SystemAddress& address)
{
    Write32(~address.binaryAddress);
    Write16(address.port);
}

void BitStream::WriteBitsFrom(const BitStream& source, size_t start, size_t count)
{
    // Must come before the subtraction below, which would wrap for a start past the end. A count
    // that is too long is shortened, not refused: 20 bits from bit 10 of a 16-bit source copies 6.
    if (start > source.m_Bits)
        return;
    if (count > source.m_Bits - start)
        count = source.m_Bits - start;
    for (; count >= 32; count -= 32, start += 32)
        AppendBits(source.PeekBits(start, 32), 32);
    if (count > 0)
        AppendBits(source.PeekBits(start, unsigned(count)), unsigned(count));
}

bool BitStream::ReadBit(bool& value)
{
    if (GetNumberOfUnreadBits() < 1)
        return false;
    value = TakeBits(1) != 0;
    return true;
}

bool BitStream::Read8(uint8_t& value)
{
    if (GetNumberOfUnreadBits() < 8)
        return false;
    value = uint8_t(TakeBits(8));
    return true;
}

bool BitStream::Read16(uint16_t& value)
{
    if (GetNumberOfUnreadBits() < 16)
        return false;
    value = uint16_t(TakeBits(16));
    return true;
}

bool BitStream::Read32(uint32_t& value)
{
    if (GetNumberOfUnreadBits() < 32)
        return false;
    value = uint32_t(TakeBits(32));
    return true;
}

bool BitStream::Read64(uint64_t& value)
{
    if (GetNumberOfUnreadBits() < 64)
        return false;
    value = TakeBits(64);
    return true;
}

bool BitStream::ReadInt32(int32_t& value)
{
    // Read into a local so that value stays untouched when the read fails.
    uint32_t bits;
    if (!Read32(bits))
        return false;
    value = int32_t(bits);
    return true;
}

bool BitStream::ReadFloat(float& value)
{
    uint32_t bits;
    if (!Read32(bits))
        return false;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool BitStream::ReadRaw(uint64_t& value, unsigned bits)
{
    // More than 64 bits would not fit value, so such a width is refused before anything moves.
    if (bits > 64 || GetNumberOfUnreadBits() < bits)
        return false;
    value = 0;
    unsigned shift = 0;
    // Undoes WriteRaw: from 0xBCA it takes 0xBC, then places 0xA at shift 8, giving 0xABC.
    for (; bits >= 8; bits -= 8, shift += 8)
        value |= TakeBits(8) << shift;
    if (bits > 0)
        value |= TakeBits(bits) << shift;
    return true;
}

bool BitStream::ReadBytes(void* data, size_t size)
{
    // Dividing the unread bits, not multiplying size by 8, keeps a huge size from overflowing past
    // the check.
    if (GetNumberOfUnreadBits() / 8 < size)
        return false;
    uint8_t* bytes = static_cast<uint8_t*>(data);
    if ((m_Read & 7) == 0)
    {
        if (size > 0)
            std::memcpy(bytes, m_Data.data() + m_Read / 8, size);
        m_Read += size * 8;
        return true;
    }
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(TakeBits(8));
    return true;
}

bool BitStream::ReadAddress(SystemAddress& address)
{
    // Checks address and port together, so a stream that ends after the address does not leave it
    // half read.
    if (GetNumberOfUnreadBits() < 48)
        return false;
    address.binaryAddress = ~uint32_t(TakeBits(32));
    address.port = uint16_t(TakeBits(16));
    return true;
}

bool BitStream::IgnoreBits(size_t count)
{
    if (GetNumberOfUnreadBits() < count)
        return false;
    m_Read += count;
    return true;
}
