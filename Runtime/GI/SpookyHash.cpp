/*
 * Hashes byte runs of any length to 128 bits with SpookyHash and converts between Hash128 and its
 * two 64-bit halves. Inputs under 192 bytes take a short path with four words of state; longer
 * ones run twelve words over 96-byte blocks and finish with a padded tail. The seeds enter through
 * the same two pointers that return the result, and appending relies on this by seeding each call
 * with the previous hash. Words are loaded in the machine's byte order, so values agree only
 * between machines that share it.
 */
#include "Runtime/GI/SpookyHash.h"

#include <cstring>

namespace
{
constexpr uint64_t kConst = 0xdeadbeefdeadbeefULL;
constexpr size_t kNumVars = 12;
constexpr size_t kBlockSize = kNumVars * 8;
constexpr size_t kBufSize = 2 * kBlockSize;

// k must lie between 1 and 63, since a k of 0 would shift right by 64, which is undefined. The
// rotations used here all keep to that.
inline uint64_t Rot64(uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

inline uint64_t Load64(const uint8_t* p)
{
    // Copying instead of casting the pointer allows any alignment, which the callers do not
    // guarantee.
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline uint32_t Load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void Mix(const uint8_t* data, uint64_t* s)
{
    uint64_t d[kNumVars];
    for (size_t i = 0; i < kNumVars; ++i)
        d[i] = Load64(data + 8 * i);
    static const int kRot[kNumVars] = {11, 32, 43, 31, 17, 28, 39, 57, 55, 54, 22, 46};
    // Indices wrap around the twelve words: at i = 11 the step touches words 1, 9, 10 and 0. Each
    // step reads what earlier ones wrote, so they cannot be reordered.
    for (size_t i = 0; i < kNumVars; ++i)
    {
        s[i] += d[i];
        s[(i + 2) % kNumVars] ^= s[(i + 10) % kNumVars];
        s[(i + 11) % kNumVars] ^= s[i];
        s[i] = Rot64(s[i], kRot[i]);
        s[(i + 11) % kNumVars] += s[(i + 1) % kNumVars];
    }
}

inline void EndPartial(uint64_t* h)
{
    static const int kRot[kNumVars] = {44, 15, 34, 21, 38, 33, 10, 13, 38, 53, 42, 54};
    for (size_t i = 0; i < kNumVars; ++i)
    {
        h[(i + 11) % kNumVars] += h[(i + 1) % kNumVars];
        h[(i + 2) % kNumVars] ^= h[(i + 11) % kNumVars];
        h[(i + 1) % kNumVars] = Rot64(h[(i + 1) % kNumVars], kRot[i]);
    }
}

inline void End(const uint8_t* data, uint64_t* h)
{
    for (size_t i = 0; i < kNumVars; ++i)
        h[i] += Load64(data + 8 * i);
    // Only h[0] and h[1] are returned, so repeated rounds are needed to carry the last block into
    // them.
    EndPartial(h);
    EndPartial(h);
    EndPartial(h);
}

inline void ShortMix(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    // The commas run left to right, so each step uses the value just written by the one before.
    h2 = Rot64(h2, 50), h2 += h3, h0 ^= h2;
    h3 = Rot64(h3, 52), h3 += h0, h1 ^= h3;
    h0 = Rot64(h0, 30), h0 += h1, h2 ^= h0;
    h1 = Rot64(h1, 41), h1 += h2, h3 ^= h1;
    h2 = Rot64(h2, 54), h2 += h3, h0 ^= h2;
    h3 = Rot64(h3, 48), h3 += h0, h1 ^= h3;
    h0 = Rot64(h0, 38), h0 += h1, h2 ^= h0;
    h1 = Rot64(h1, 37), h1 += h2, h3 ^= h1;
    h2 = Rot64(h2, 62), h2 += h3, h0 ^= h2;
    h3 = Rot64(h3, 34), h3 += h0, h1 ^= h3;
    h0 = Rot64(h0, 5), h0 += h1, h2 ^= h0;
    h1 = Rot64(h1, 36), h1 += h2, h3 ^= h1;
}

inline void ShortEnd(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    h3 ^= h2, h2 = Rot64(h2, 15), h3 += h2;
    h0 ^= h3, h3 = Rot64(h3, 52), h0 += h3;
    h1 ^= h0, h0 = Rot64(h0, 26), h1 += h0;
    h2 ^= h1, h1 = Rot64(h1, 51), h2 += h1;
    h3 ^= h2, h2 = Rot64(h2, 28), h3 += h2;
    h0 ^= h3, h3 = Rot64(h3, 9), h0 += h3;
    h1 ^= h0, h0 = Rot64(h0, 47), h1 += h0;
    h2 ^= h1, h1 = Rot64(h1, 54), h2 += h1;
    h3 ^= h2, h2 = Rot64(h2, 32), h3 += h2;
    h0 ^= h3, h3 = Rot64(h3, 25), h0 += h3;
    h1 ^= h0, h0 = Rot64(h0, 63), h1 += h0;
}

void Short(const uint8_t* p, size_t length, uint64_t* hash1, uint64_t* hash2)
{
    // A length of 50 runs one 32-byte round, leaving 18; the 16-byte step below takes 16 of these,
    // and the switch starts at case 2 with p at byte 48.
    size_t remainder = length % 32;
    uint64_t a = *hash1, b = *hash2, c = kConst, d = kConst;
    if (length > 15)
    {
        const uint8_t* end = p + (length / 32) * 32;
        for (; p < end; p += 32)
        {
            c += Load64(p);
            d += Load64(p + 8);
            ShortMix(a, b, c, d);
            a += Load64(p + 16);
            b += Load64(p + 24);
        }
        if (remainder >= 16)
        {
            c += Load64(p);
            d += Load64(p + 8);
            ShortMix(a, b, c, d);
            p += 16;
            remainder -= 16;
        }
    }
    // The length fills the top byte of d, so runs of zeros of different lengths hash apart.
    // Lengths here stay below 192 and fit in it, and the highest tail byte, shifted by 48, ends
    // just beneath.
    d += uint64_t(length) << 56;
    switch (remainder)
    {
    case 15: d += uint64_t(p[14]) << 48; [[fallthrough]];
    case 14: d += uint64_t(p[13]) << 40; [[fallthrough]];
    case 13: d += uint64_t(p[12]) << 32; [[fallthrough]];
    // The 4-byte load fills the low half of d, under bytes 12 to 14 already added above it, and
    // the 8-byte load fills c.
    case 12:
        d += Load32(p + 8);
        c += Load64(p);
        break;
    case 11: d += uint64_t(p[10]) << 16; [[fallthrough]];
    case 10: d += uint64_t(p[9]) << 8; [[fallthrough]];
    case 9: d += uint64_t(p[8]); [[fallthrough]];
    case 8: c += Load64(p); break;
    case 7: c += uint64_t(p[6]) << 48; [[fallthrough]];
    case 6: c += uint64_t(p[5]) << 40; [[fallthrough]];
    case 5: c += uint64_t(p[4]) << 32; [[fallthrough]];
    case 4: c += Load32(p); break;
    case 3: c += uint64_t(p[2]) << 16; [[fallthrough]];
    case 2: c += uint64_t(p[1]) << 8; [[fallthrough]];
    case 1: c += uint64_t(p[0]); break;
    // Also reached by lengths such as 16 or 32 that leave nothing over. No byte is read here, so
    // an empty message never touches p, though the seeds are still mixed.
    case 0:
        c += kConst;
        d += kConst;
        break;
    }
    ShortEnd(a, b, c, d);
    *hash1 = a;
    *hash2 = b;
}
}  // namespace

void SpookyHash128(const void* message, size_t length, uint64_t* hash1, uint64_t* hash2)
{
    const auto* p = static_cast<const uint8_t*>(message);
    if (length < kBufSize)
    {
        Short(p, length, hash1, hash2);
        return;
    }
    uint64_t h[kNumVars];
    h[0] = h[3] = h[6] = h[9] = *hash1;
    h[1] = h[4] = h[7] = h[10] = *hash2;
    h[2] = h[5] = h[8] = h[11] = kConst;
    const uint8_t* end = p + (length / kBlockSize) * kBlockSize;
    for (; p < end; p += kBlockSize)
        Mix(p, h);
    // At most 95, so the last byte of buf is free to hold the count. A length of 200 gives two
    // blocks and a remainder of 8; a multiple of 96 ends with a block of zeros.
    const size_t remainder = length - static_cast<size_t>(end - static_cast<const uint8_t*>(message));
    uint8_t buf[kBlockSize];
    std::memcpy(buf, end, remainder);
    std::memset(buf + remainder, 0, kBlockSize - remainder);
    buf[kBlockSize - 1] = static_cast<uint8_t>(remainder);
    End(buf, h);
    *hash1 = h[0];
    *hash2 = h[1];
}

void SpookyHashSeeds(const Hash128& hash, uint64_t& first, uint64_t& second)
{
    std::memcpy(&first, hash.bytes, 8);
    std::memcpy(&second, hash.bytes + 8, 8);
}

// The exact inverse of SpookyHashSeeds, so a hash survives the round trip bit for bit.
Hash128 HashFromSeeds(uint64_t first, uint64_t second)
{
    Hash128 hash;
    std::memcpy(hash.bytes, &first, 8);
    std::memcpy(hash.bytes + 8, &second, 8);
    return hash;
}

// Appending two pieces is a different computation from hashing them joined, so hashes to be
// compared must be built from the same pieces in the same order.
void SpookyHashAppend(const void* message, size_t length, Hash128& hash)
{
    uint64_t a, b;
    SpookyHashSeeds(hash, a, b);
    SpookyHash128(message, length, &a, &b);
    hash = HashFromSeeds(a, b);
}
