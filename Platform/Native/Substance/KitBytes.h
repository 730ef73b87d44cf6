// Little-endian reading with bounds and writing, for the kit's package and
// linked data.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace substancekit
{
// Each read advances the cursor past what it took. A refused Bytes leaves the cursor where it was,
// but Name can fail after taking its length byte and F32 after taking a NaN's four bytes, so a
// caller should give up at the first false.
class ByteReader
{
public:
    // A null pointer counts as empty whatever size comes with it, so every read of one or more
    // bytes fails.
    ByteReader(const void* bytes, size_t size) : m_Bytes(static_cast<const uint8_t*>(bytes)), m_Left(bytes ? size : 0) {}
    bool Bytes(void* out, size_t count)
    {
        if (count > m_Left)
            return false;
        // An empty reader may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (count != 0)
            std::memcpy(out, m_Bytes, count);
        m_Bytes += count;
        m_Left -= count;
        return true;
    }
    bool U8(uint8_t& v) { return Bytes(&v, 1); }
    bool U32(uint32_t& v)
    {
        uint8_t b[4];
        if (!Bytes(b, 4))
            return false;
        // The bytes 04 00 01 00 give 0x00010004. Each byte is widened first, because shifting a
        // promoted int by 24 could reach its sign bit.
        v = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
        return true;
    }
    bool I32(int32_t& v)
    {
        uint32_t u = 0;
        if (!U32(u))
            return false;
        std::memcpy(&v, &u, 4);
        return true;
    }
    bool F32(float& v)
    {
        uint32_t u = 0;
        if (!U32(u))
            return false;
        std::memcpy(&v, &u, 4);
        return v == v;  // no NaN
    }
    // A length byte and at most 255 bytes.
    bool Name(std::string& out)
    {
        uint8_t length = 0;
        if (!U8(length) || length > m_Left)
            return false;
        out.assign(reinterpret_cast<const char*>(m_Bytes), length);
        m_Bytes += length;
        m_Left -= length;
        return true;
    }
    bool AtEnd() const { return m_Left == 0; }

private:
    const uint8_t* m_Bytes;
    size_t m_Left;
};

class ByteWriter
{
public:
    void Bytes(const void* data, size_t count)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + count);
    }
    void U8(uint8_t v) { bytes.push_back(v); }
    void U32(uint32_t v)
    {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        Bytes(b, 4);
    }
    void I32(int32_t v)
    {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    void F32(float v)
    {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    void Name(const std::string& name)
    {
        // The length has to fit one byte, so a name of 300 bytes is cut to its first 255 and reads
        // back shorter, without an error.
        const size_t length = name.size() < 255 ? name.size() : 255;
        U8(uint8_t(length));
        Bytes(name.data(), length);
    }
    std::vector<uint8_t> bytes;
};
}  // namespace substancekit
