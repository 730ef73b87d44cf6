// The transport's bit stream: the wire conventions every multiplayer message
// is built on.
//
// Bits fill bytes most significant first. Whole numbers go out as big-endian
// bytes at whatever bit position the stream has reached; a raw n-bit field
// sends the value's bytes from the least significant upward, the last partial
// byte as its n mod 8 low bits. An address is its IPv4 word with every bit
// inverted, then the port. Every read checks the unread bits first: a read
// that does not fit returns false and moves nothing, so a reader of peer bytes
// can never pass the end.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/Native/NetTransport/SystemAddress.h"

class BitStream
{
public:
    BitStream() = default;
    // Reads a copy of the bytes (bit count = 8 × size).
    BitStream(const uint8_t* data, size_t size) { SetData(data, size); }

    // Empties the stream; its buffer is kept for the next message.
    void Reset()
    {
        m_Bits = 0;
        m_Read = 0;
    }
    void ResetReadPointer() { m_Read = 0; }
    void SetData(const uint8_t* data, size_t size);
    // Reads a copy of the first bits of the data (a call's payload).
    void SetDataBits(const uint8_t* data, size_t bits);

    // The writes are forced inline: a state's every value passes through
    // them, and the tests' build inlines nothing by itself.
    [[gnu::always_inline]] void WriteBit(bool value) { AppendBits(value ? 1u : 0u, 1); }
    [[gnu::always_inline]] void Write8(uint8_t value) { AppendBits(value, 8); }
    [[gnu::always_inline]] void Write16(uint16_t value) { AppendBits(value, 16); }
    [[gnu::always_inline]] void Write32(uint32_t value) { AppendBits(value, 32); }
    [[gnu::always_inline]] void Write64(uint64_t value) { AppendBits(value, 64); }
    [[gnu::always_inline]] void WriteInt32(int32_t value) { AppendBits(uint32_t(value), 32); }
    [[gnu::always_inline]] void WriteFloat(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        Write32(bits);
    }
    // The count low bits of value, most significant first (count at most
    // 64): several small fields gathered into one write.
    [[gnu::always_inline]] void WriteBits(uint64_t value, unsigned count) { AppendBits(value, count); }
    // The n low bits of value as a raw field (n at most 64).
    void WriteRaw(uint64_t value, unsigned bits);
    void WriteBytes(const void* data, size_t size);
    void WriteAddress(const SystemAddress& address);
    // Copies count bits of source, from its bit start, unchanged.
    void WriteBitsFrom(const BitStream& source, size_t start, size_t count);

    bool ReadBit(bool& value);
    bool Read8(uint8_t& value);
    bool Read16(uint16_t& value);
    bool Read32(uint32_t& value);
    bool Read64(uint64_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadFloat(float& value);
    bool ReadRaw(uint64_t& value, unsigned bits);
    bool ReadBytes(void* data, size_t size);
    bool ReadAddress(SystemAddress& address);
    bool IgnoreBits(size_t count);

    size_t GetNumberOfBitsUsed() const { return m_Bits; }
    size_t GetNumberOfBytesUsed() const { return (m_Bits + 7) / 8; }
    size_t GetReadOffset() const { return m_Read; }
    // Clamped to the bits written.
    void SetReadOffset(size_t bit) { m_Read = bit < m_Bits ? bit : m_Bits; }
    size_t GetNumberOfUnreadBits() const { return m_Bits - m_Read; }
    const uint8_t* GetData() const { return m_Data.data(); }

private:
    [[gnu::always_inline]] void Reserve(size_t bits)
    {
        const size_t bytes = (bits + 7) / 8;
        if (bytes > m_Data.size())
            Grow(bytes);
    }
    void Grow(size_t bytes);
    // A field of at most 56 bits and the bits already in its first byte fit
    // one 64-bit word, stored most significant byte first over the eight
    // bytes from that byte on (the buffer keeps that much room past the
    // end): one store where a byte loop took one pass a byte. The first
    // byte keeps what it held when the field starts inside it; the bytes
    // after the field are left zero, as a fresh byte starts.
    [[gnu::always_inline]] void AppendField(uint64_t value, unsigned count)
    {
        const size_t at = m_Bits;
        Reserve(at + 64);
        uint8_t* first = m_Data.data() + (at >> 3);
        const unsigned used = unsigned(at & 7);
        const uint64_t field = value & ((uint64_t(1) << count) - 1);
        uint64_t word = (used != 0 ? uint64_t(*first) << 56 : 0) | (field << (64 - used - count));
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap64(word);
        std::memcpy(first, &word, 8);
        m_Bits = at + count;
    }
    // Up to 64 bits, most significant first: longer fields in two words.
    [[gnu::always_inline]] void AppendBits(uint64_t value, unsigned count)
    {
        if (count == 0)
            return;
        if (count > 56)
        {
            AppendField(value >> 32, count - 32);
            AppendField(value, 32);
            return;
        }
        AppendField(value, count);
    }
    // The caller has checked that count bits are unread.
    uint64_t TakeBits(unsigned count);
    uint64_t PeekBits(size_t at, unsigned count) const;

    std::vector<uint8_t> m_Data;
    size_t m_Bits = 0;
    size_t m_Read = 0;
};
