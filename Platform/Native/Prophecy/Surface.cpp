/*
 * Moves pixels between surfaces that may differ in format and in size. Each blit first turns the
 * formats into layouts, then decodes source pixels into four values in red, green, blue, alpha
 * order and encodes those for the destination. Integer pairs work in 8 bits a channel; as soon as
 * one side is floating the work goes to the float path. The byte-moving shortcuts have to give the
 * same bytes as decoding and encoding would, so a change to one side needs the same change in the
 * other. No state is kept between calls, and results go straight into the destination's memory.
 */
#include "Platform/Native/Prophecy/Surface.h"

#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Utilities/LogAssert.h"

namespace prcore
{
// Nothing here checks the masks against the bit count, so the caller has to pass a matching set.
// For example, 16 bits with 0xF800, 0x07E0, 0x001F and 0 describes five, six and five bits of
// colour and no alpha.
PixelFormat PixelFormat::Integer(int bits, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    PixelFormat f;
    f.type = kInteger;
    f.bits = bits;
    f.mask[0] = red;
    f.mask[1] = green;
    f.mask[2] = blue;
    f.mask[3] = alpha;
    return f;
}

// The order array must hold channelCount entries, and no more than four fit. The pixel size
// follows from the count: three half channels make 48 bits, so GetBytes gives 6.
PixelFormat PixelFormat::Floating(Type type, int channelCount, const uint8_t* order)
{
    PixelFormat f;
    f.type = type;
    f.channelCount = channelCount;
    f.bits = channelCount * (type == kHalf ? 16 : 32);
    for (int i = 0; i < channelCount; ++i)
        f.order[i] = order[i];
    return f;
}

// Compares just the fields that matter for the type: masks for integer formats, the used part of
// the order for the others. Order entries past channelCount may differ without making two formats
// unequal.
bool PixelFormat::operator==(const PixelFormat& other) const
{
    if (type != other.type || bits != other.bits)
        return false;
    if (type == kInteger)
        return std::memcmp(mask, other.mask, sizeof(mask)) == 0;
    if (channelCount != other.channelCount)
        return false;
    return std::memcmp(order, other.order, static_cast<size_t>(channelCount)) == 0;
}

namespace
{
// One channel of an integer layout: where its bits sit and how many there are.
struct Channel
{
    uint32_t shift = 0;
    uint32_t bits = 0;  // 0: absent
};

// A PixelFormat worked out once per blit, so that the pixel loops need no mask arithmetic.
// Channels are indexed red, green, blue, alpha, as in the masks.
struct Layout
{
    Channel channel[4];
    int bytes = 0;
    // Set when alpha is the one channel present; the absent colours then decode as full instead of
    // zero.
    bool alphaOnly = false;
};

// The lowest set bit gives the shift and the number of set bits the width: 0x07E0 becomes shift 5,
// width 6. This holds for masks whose bits are contiguous; a mask with gaps would get a width that
// doesn't match its span.
Layout DescribeInteger(const PixelFormat& f)
{
    Layout l;
    l.bytes = f.GetBytes();
    for (int c = 0; c < 4; ++c)
    {
        // Leaves the width at 0, which the later code tests to recognise an absent channel.
        if (f.mask[c] == 0)
            continue;
        l.channel[c].shift = static_cast<uint32_t>(std::countr_zero(f.mask[c]));
        l.channel[c].bits = static_cast<uint32_t>(std::popcount(f.mask[c]));
    }
    l.alphaOnly = f.mask[0] == 0 && f.mask[1] == 0 && f.mask[2] == 0 && f.mask[3] != 0;
    return l;
}

// Builds the word byte by byte, lowest first, so neither the host's byte order nor the pointer's
// alignment matters: bytes 0x34, 0x12 give 0x1234. At most four bytes fit, since a further one
// would shift past the word.
inline uint32_t ReadWord(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

// The inverse of ReadWord; bits above the given byte count are dropped.
inline void WriteWord(uint8_t* p, int bytes, uint32_t v)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The largest value of a field, which also serves as its mask: 5 bits give 31. A width of 32 is
// handled apart because shifting a 32-bit value by 32 is undefined.
inline uint32_t MaxOf(uint32_t bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u; }

// Widening repeats the field's bits from the top down.
inline uint32_t Widen(uint32_t value, uint32_t from, uint32_t to)
{
    uint32_t out = 0;
    int filled = 0;
    // From 5 to 8 bits, 10110 is first placed at the top as 10110000, then its upper three bits
    // fill the rest: 10110101, or 181. This way 31 becomes exactly 255 and 0 stays 0. A from width
    // of 0 would never end the loop, so absent channels must be sorted out before.
    while (filled < static_cast<int>(to))
    {
        int shift = static_cast<int>(to) - static_cast<int>(from) - filled;
        out |= shift >= 0 ? (value << shift) : (value >> -shift);
        filled += static_cast<int>(from);
    }
    return out & MaxOf(to);
}

// Narrowing rounds: (int)(v / max(from) * max(to) + 0.5).
inline uint32_t Narrow(uint32_t value, uint32_t from, uint32_t to)
{
    // Works in whole numbers by doubling both sides, so that adding max(from) adds one half. For
    // 103 from 8 to 5 bits: (103 * 31 * 2 + 255) / 510 gives 13, where cutting off 12.52 would
    // give 12. The 64-bit product keeps wide fields from overflowing.
    const uint64_t num = static_cast<uint64_t>(value) * MaxOf(to) * 2 + MaxOf(from);
    return static_cast<uint32_t>(num / (static_cast<uint64_t>(MaxOf(from)) * 2));
}

inline uint32_t Resize(uint32_t value, uint32_t from, uint32_t to)
{
    // Equal widths must pass unchanged; the byte shortcuts rely on 8-bit channels surviving a
    // decode and encode exactly.
    if (from == to)
        return value;
    return from < to ? Widen(value, from, to) : Narrow(value, from, to);
}

// Integer pixels pass through 8 bits a channel.
inline void DecodeInteger(const Layout& l, const uint8_t* p, uint8_t out[4])
{
    const uint32_t word = ReadWord(p, l.bytes);
    for (int c = 0; c < 4; ++c)
    {
        const Channel& ch = l.channel[c];
        // A missing alpha reads as opaque and a missing colour as 0. An alpha-only source reads as
        // white with that alpha. PlanByteShuffle repeats this rule for its constants, so the two
        // must change together.
        if (ch.bits == 0)
            out[c] = (c == 3 || l.alphaOnly) ? 255 : 0;
        else
            out[c] = static_cast<uint8_t>(Resize((word >> ch.shift) & MaxOf(ch.bits), ch.bits, 8));
    }
}

// Source values for channels the destination lacks are dropped, and bits that no mask covers are
// written as 0 instead of being kept.
inline void EncodeInteger(const Layout& l, uint8_t* p, const uint8_t in[4])
{
    uint32_t word = 0;
    for (int c = 0; c < 4; ++c)
    {
        const Channel& ch = l.channel[c];
        if (ch.bits != 0)
            word |= Resize(in[c], 8, ch.bits) << ch.shift;
    }
    WriteWord(p, l.bytes, word);
}

// Fixed-point sample positions of one axis, in 16.16.
struct Axis
{
    // Pixel i of the destination samples the source at start + step * i; 65536 is one source
    // pixel.
    int64_t start;
    int64_t step;
};

// Samples at the middle of each destination pixel. From 4 to 2 pixels the step is 2.0 and the
// start 1.0, which picks pixels 1 and 3; from 2 to 4 the positions 0.25, 0.75, 1.25 and 1.75 pick
// 0, 0, 1, 1. The destination size must not be 0, which HasPixels ensures for the blits.
Axis NearestAxis(int src, int dst)
{
    const int64_t step = (static_cast<int64_t>(src) << 16) / dst;
    return {step / 2, step};
}

Axis BilinearAxis(int src, int dst)
{
    // Enlarging pins the first and last pixels of both sides together: from 2 to 5 the samples lie
    // at 0, 0.25, 0.5, 0.75 and 1. The divisor is held at 1 or more because a one-pixel
    // destination would otherwise divide by zero.
    if (dst >= src)
    {
        const int64_t step = (static_cast<int64_t>(src - 1) << 16) / (dst - 1 > 1 ? dst - 1 : 1);
        return {0, step};
    }
    const int64_t step = (static_cast<int64_t>(src) << 16) / dst;
    // Shrinking samples at the destination pixels' middles, less half a source pixel because whole
    // positions stand for source pixel centres here. From 4 to 2 this gives 0.5 and 2.5, the
    // midpoints of pixels 0 and 1 and of pixels 2 and 3.
    return {step / 2 - 32768, step};
}

// Every channel one whole byte of a four-byte pixel, no two the same:
// decoding and encoding keep the bytes as they are.
bool HasByteChannels(const Layout& l)
{
    if (l.bytes != 4)
        return false;
    // One bit per byte position. Four channels reach 15 just when they fill four different bytes;
    // two channels sharing a byte would leave a bit unset.
    uint32_t bytesSeen = 0;
    for (const Channel& ch : l.channel)
    {
        if (ch.bits != 8 || ch.shift % 8 != 0)
            return false;
        bytesSeen |= 1u << (ch.shift / 8);
    }
    return bytesSeen == 15;
}

// The bilinear blend of an exact halving samples every pair at its middle
// (weights of one half): per byte (a + b + 1) / 2 along x, then the same
// of the two rows' results along y, rounding down.
void HalveByteChannels(const uint8_t* source, int sourcePitch, uint8_t* destination, int pitch, int width,
                       int height)
{
    for (int y = 0; y < height; ++y)
    {
        // Destination row y takes source rows 2y and 2y + 1. Both exist because the caller has
        // checked that the source is exactly twice as large each way.
        const uint8_t* r0 = source + static_cast<ptrdiff_t>(2 * y) * sourcePitch;
        const uint8_t* r1 = r0 + sourcePitch;
        uint8_t* d = destination + static_cast<ptrdiff_t>(y) * pitch;
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at once: the even and odd source pixels of each row
        // apart, the rounding averages of SSE2 for the halves.
        for (; x + 4 <= width; x += 4)
        {
            // The float type serves only to reach the two-register shuffle below; no arithmetic is
            // done on the values. One step reads 32 bytes, eight source pixels, from each row, and
            // the loads accept unaligned rows.
            const __m128 a0 = _mm_loadu_ps(reinterpret_cast<const float*>(r0 + 8 * x));
            const __m128 a1 = _mm_loadu_ps(reinterpret_cast<const float*>(r0 + 8 * x + 16));
            const __m128 b0 = _mm_loadu_ps(reinterpret_cast<const float*>(r1 + 8 * x));
            const __m128 b1 = _mm_loadu_ps(reinterpret_cast<const float*>(r1 + 8 * x + 16));
            // The first shuffle gathers source pixels 0, 2, 4, 6 and the second 1, 3, 5, 7, so the
            // average pairs each pixel with its right neighbour. The instruction computes (a + b +
            // 1) >> 1 per byte, the same as the plain loop below.
            const __m128i top = _mm_avg_epu8(_mm_castps_si128(_mm_shuffle_ps(a0, a1, _MM_SHUFFLE(2, 0, 2, 0))),
                                             _mm_castps_si128(_mm_shuffle_ps(a0, a1, _MM_SHUFFLE(3, 1, 3, 1))));
            const __m128i bottom = _mm_avg_epu8(_mm_castps_si128(_mm_shuffle_ps(b0, b1, _MM_SHUFFLE(2, 0, 2, 0))),
                                                _mm_castps_si128(_mm_shuffle_ps(b0, b1, _MM_SHUFFLE(3, 1, 3, 1))));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x), _mm_avg_epu8(top, bottom));
        }
#endif
        // Finishes the one to three pixels left over, or the whole row without SSE2. With 10 and
        // 13 above 20 and 20, the rows give 12 and 20, and the result is 16.
        for (; x < width; ++x)
        {
            for (int j = 0; j < 4; ++j)
            {
                const int top = (r0[8 * x + j] + r0[8 * x + 4 + j] + 1) >> 1;
                const int bottom = (r1[8 * x + j] + r1[8 * x + 4 + j] + 1) >> 1;
                d[4 * x + j] = static_cast<uint8_t>((top + bottom + 1) >> 1);
            }
        }
    }
}

// Splits a 16.16 position into the two neighbouring pixels and the weight of the second. In a row
// of 4, 1.5 gives pixels 1 and 2 with weight 0x8000. At the last pixel both indices are the same,
// so the blend returns that pixel whatever the weight and nothing past the row is read.
inline void SplitSample(int64_t s, int size, int& i0, int& i1, uint32_t& frac)
{
    if (s < 0)
        s = 0;
    i0 = static_cast<int>(s >> 16);
    if (i0 > size - 1)
        i0 = size - 1;
    i1 = i0 + 1 < size ? i0 + 1 : size - 1;
    frac = static_cast<uint32_t>(s & 0xFFFF);
}

// --- floating path ---------------------------------------------------------

struct FloatLayout
{
    PixelFormat format;
    // Filled by DescribeAny for integer formats alone; floating ones leave it at its defaults.
    Layout integer;
};

// Unlike DecodeInteger this does not pass through 8 bits, so a 10-bit channel keeps all its steps.
// Integer channels come out between 0 and 1, floating ones as stored, without clamping.
inline void DecodeAny(const FloatLayout& l, const uint8_t* p, float out[4])
{
    const PixelFormat& f = l.format;
    if (f.type == PixelFormat::kInteger)
    {
        const uint32_t word = ReadWord(p, l.integer.bytes);
        for (int c = 0; c < 4; ++c)
        {
            const Channel& ch = l.integer.channel[c];
            if (ch.bits == 0)
                out[c] = (c == 3 || l.integer.alphaOnly) ? 1.0f : 0.0f;
            else
                out[c] = static_cast<float>((word >> ch.shift) & MaxOf(ch.bits)) / static_cast<float>(MaxOf(ch.bits));
        }
        return;
    }
    // Channels that a floating format doesn't store keep these values: a red-only pixel reads as
    // (r, 0, 0, 1). There is no alpha-only exception here as there is for integer layouts.
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = 1.0f;
    for (int i = 0; i < f.channelCount; ++i)
    {
        if (f.type == PixelFormat::kHalf)
        {
            uint16_t h;
            // Copied out because the pixel row need not be aligned for the channel's type.
            std::memcpy(&h, p + 2 * i, 2);
            out[f.order[i]] = HalfToFloat(h);
        }
        else
            std::memcpy(&out[f.order[i]], p + 4 * i, 4);
    }
}

inline void EncodeAny(const FloatLayout& l, uint8_t* p, const float in[4])
{
    const PixelFormat& f = l.format;
    if (f.type == PixelFormat::kInteger)
    {
        uint32_t word = 0;
        for (int c = 0; c < 4; ++c)
        {
            const Channel& ch = l.integer.channel[c];
            if (ch.bits == 0)
                continue;
            const float v = in[c];
            const uint32_t top = MaxOf(ch.bits);
            uint32_t q;
            // Written as a negation so that NaN also ends up as 0; converting NaN to an integer
            // would be undefined. Values above 1 take the field's maximum, and the others round:
            // 0.5 in 5 bits gives 16.
            if (!(v > 0.0f))
                q = 0;
            else if (v > 1.0f)
                q = top;
            else
                q = static_cast<uint32_t>(v * static_cast<float>(top) + 0.5f);
            word |= q << ch.shift;
        }
        WriteWord(p, l.integer.bytes, word);
        return;
    }
    for (int i = 0; i < f.channelCount; ++i)
    {
        const float v = in[f.order[i]];
        if (f.type == PixelFormat::kHalf)
        {
            const uint16_t h = FloatToHalf(v);
            std::memcpy(p + 2 * i, &h, 2);
        }
        else
            std::memcpy(p + 4 * i, &v, 4);
    }
}

FloatLayout DescribeAny(const PixelFormat& f)
{
    FloatLayout l;
    l.format = f;
    if (f.type == PixelFormat::kInteger)
        l.integer = DescribeInteger(f);
    return l;
}

// Converts pixel for pixel without scaling, so both buffers must cover width by height. Padding at
// the end of a row is left alone.
void ConvertRegionFloat(uint8_t* dst, int dstPitch, const FloatLayout& dl, const uint8_t* src, int srcPitch,
                        const FloatLayout& sl, int width, int height)
{
    const int sb = sl.format.GetBytes();
    const int db = dl.format.GetBytes();
    float px[4];
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
        uint8_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch;
        for (int x = 0; x < width; ++x)
        {
            DecodeAny(sl, s + x * sb, px);
            EncodeAny(dl, d + x * db, px);
        }
    }
}

// The source and destination layouts may differ, but each blended value goes directly to
// EncodeAny; for integer destinations that is where it is clamped. Source rows are read while
// destination rows are written, so the two must not share memory.
void BilinearFloat(uint8_t* dst, int dstPitch, int dw, int dh, const FloatLayout& dl, const uint8_t* src,
                   int srcPitch, int sw, int sh, const FloatLayout& sl)
{
    const Axis ax = BilinearAxis(sw, dw);
    const Axis ay = BilinearAxis(sh, dh);
    const int sb = sl.format.GetBytes();
    const int db = dl.format.GetBytes();
    for (int y = 0; y < dh; ++y)
    {
        int y0, y1;
        uint32_t fy;
        SplitSample(ay.start + ay.step * y, sh, y0, y1, fy);
        const float ty = static_cast<float>(fy) / 65536.0f;
        const uint8_t* r0 = src + static_cast<ptrdiff_t>(y0) * srcPitch;
        const uint8_t* r1 = src + static_cast<ptrdiff_t>(y1) * srcPitch;
        uint8_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch;
        for (int x = 0; x < dw; ++x)
        {
            int x0, x1;
            uint32_t fx;
            SplitSample(ax.start + ax.step * x, sw, x0, x1, fx);
            const float tx = static_cast<float>(fx) / 65536.0f;
            float a[4], b[4], c[4], e[4], out[4];
            DecodeAny(sl, r0 + x0 * sb, a);
            DecodeAny(sl, r0 + x1 * sb, b);
            DecodeAny(sl, r1 + x0 * sb, c);
            DecodeAny(sl, r1 + x1 * sb, e);
            for (int k = 0; k < 4; ++k)
            {
                // Blends along x in both rows, then between the rows. With a at 0, b at 1 and tx
                // at 0.25, the upper row gives 0.25.
                const float top = a[k] + (b[k] - a[k]) * tx;
                const float bottom = c[k] + (e[k] - c[k]) * tx;
                out[k] = top + (bottom - top) * ty;
            }
            EncodeAny(dl, d + x * db, out);
        }
    }
}
}

namespace
{
// Formats whose channels are whole bytes (or absent) convert by moving bytes:
// each destination byte is a source byte or a constant, exactly what decoding
// to 8 bits and encoding again gives, without the per-channel arithmetic.
struct BytePlan
{
    // While false, the blit has to decode and encode each pixel.
    bool usable = false;
    bool fourToFour = false;  // four source bytes to four, no constants
    int rotation = -1;        // destination byte j is source byte (j + rotation) % 4
    // The source byte for each destination byte; -1 means that the byte comes from constant, which
    // stays 0 for bytes no channel covers.
    int from[4] = {-1, -1, -1, -1};
    uint8_t constant[4] = {};
};

BytePlan PlanByteShuffle(const Layout& sl, const Layout& dl)
{
    BytePlan plan;
    if (sl.bytes < 1 || sl.bytes > 4 || dl.bytes < 1 || dl.bytes > 4)
        return plan;
    auto whole = [](const Channel& ch) { return ch.bits == 0 || (ch.bits == 8 && ch.shift % 8 == 0); };
    for (int c = 0; c < 4; ++c)
    {
        if (!whole(sl.channel[c]) || !whole(dl.channel[c]))
            return plan;
    }
    // Walks the channels, not the bytes: the destination's shift tells which byte to fill and the
    // source's shift where to fetch it. A channel that the source lacks gets the value
    // DecodeInteger would give.
    for (int c = 0; c < 4; ++c)
    {
        const Channel& out = dl.channel[c];
        if (out.bits == 0)
            continue;
        const int j = int(out.shift / 8);
        const Channel& in = sl.channel[c];
        if (in.bits == 8)
            plan.from[j] = int(in.shift / 8);
        else
            plan.constant[j] = (c == 3 || sl.alphaOnly) ? 255 : 0;
    }
    plan.usable = true;
    plan.fourToFour = sl.bytes == 4 && dl.bytes == 4 && plan.from[0] >= 0 && plan.from[1] >= 0 &&
                      plan.from[2] >= 0 && plan.from[3] >= 0;
    // Looks for the smallest rotation that explains the whole table. The table {1, 2, 3, 0} is
    // rotation 1 and {0, 1, 2, 3} is 0. Swapping two bytes, {2, 1, 0, 3}, matches none, so
    // rotation stays -1 and the general four-byte path is taken.
    for (int k = 0; plan.fourToFour && k < 4 && plan.rotation < 0; ++k)
    {
        bool rotates = true;
        for (int j = 0; j < 4; ++j)
            rotates = rotates && plan.from[j] == (j + k) % 4;
        if (rotates)
            plan.rotation = k;
    }
    return plan;
}
}  // namespace

// Tries the cases from special to general, and the order matters: floating formats leave first
// because the integer layouts below can't describe them, and equal sizes count as a copy whatever
// the mode, since no resampling is needed.
void Surface::BlitImage(const Surface& source, BlitMode mode)
{
    if (!HasPixels() || !source.HasPixels())
        return;
    if (m_Format.IsFloating() || source.m_Format.IsFloating())
    {
        BlitImageFloat(source, mode);
        return;
    }
    const Layout sl = DescribeInteger(source.m_Format);
    const Layout dl = DescribeInteger(m_Format);
    const bool sameSize = source.m_Width == m_Width && source.m_Height == m_Height;
    if (sameSize || mode == BLIT_COPY)
    {
        const BytePlan bytePlan = PlanByteShuffle(sl, dl);
        // A copy between different sizes covers the shared top-left area; the rest of the
        // destination keeps its pixels.
        const int w = source.m_Width < m_Width ? source.m_Width : m_Width;
        const int h = source.m_Height < m_Height ? source.m_Height : m_Height;
        for (int y = 0; y < h; ++y)
        {
            const uint8_t* s = source.m_Image + static_cast<ptrdiff_t>(y) * source.m_Pitch;
            uint8_t* d = m_Image + static_cast<ptrdiff_t>(y) * m_Pitch;
            // Equal formats copy raw bytes, which also preserves bits outside the masks and
            // channels wider than 8 bits; both would be lost by going through DecodeInteger.
            if (source.m_Format == m_Format)
            {
                std::memmove(d, s, static_cast<size_t>(w) * static_cast<size_t>(dl.bytes));
                continue;
            }
            if (bytePlan.usable && bytePlan.rotation >= 0)
            {
                // A rotation of the pixel's bytes (ARGB to RGBA and back, or a
                // plain copy). The compiler keeps a rotate by a count known
                // only here one pixel a step, so four go in lanes (a shift by
                // 32 gives 0: a count of 0 copies) and the rest one by one.
                const uint32_t bits = 8u * uint32_t(bytePlan.rotation);
                int x = 0;
#if defined(__SSE2__)
                // Shifting the little-endian word right by 8 bits moves byte 1 to byte 0, as
                // rotation 1 asks; the left shift brings the byte that fell out back in at the
                // top.
                const __m128i right = _mm_cvtsi32_si128(int(bits));
                const __m128i left = _mm_cvtsi32_si128(int(32u - bits));
                for (; x + 4 <= w; x += 4)
                {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4),
                                     _mm_or_si128(_mm_srl_epi32(v, right), _mm_sll_epi32(v, left)));
                }
#endif
                for (; x < w; ++x)
                {
                    uint32_t v;
                    std::memcpy(&v, s + x * 4, 4);
                    const uint32_t out = std::rotr(v, int(bits));
                    std::memcpy(d + x * 4, &out, 4);
                }
                continue;
            }
            if (bytePlan.usable && bytePlan.fourToFour)
            {
                // One 32-bit word a pixel: the shifts are the same for every pixel.
                const uint32_t s0 = 8u * uint32_t(bytePlan.from[0]), s1 = 8u * uint32_t(bytePlan.from[1]);
                const uint32_t s2 = 8u * uint32_t(bytePlan.from[2]), s3 = 8u * uint32_t(bytePlan.from[3]);
                for (int x = 0; x < w; ++x)
                {
                    uint32_t v;
                    std::memcpy(&v, s + x * 4, 4);
                    // With from {2, 1, 0, 3} the shifts are 16, 8, 0 and 24, which swaps bytes 0
                    // and 2 and keeps the others.
                    const uint32_t out = ((v >> s0) & 0xFFu) | (((v >> s1) & 0xFFu) << 8) |
                                         (((v >> s2) & 0xFFu) << 16) | (((v >> s3) & 0xFFu) << 24);
                    std::memcpy(d + x * 4, &out, 4);
                }
                continue;
            }
            // Handles pixels of different byte counts or with constants, for example three bytes
            // to four, where the added alpha byte is 255.
            if (bytePlan.usable)
            {
                for (int x = 0; x < w; ++x)
                {
                    const uint8_t* sp = s + x * sl.bytes;
                    uint8_t* dp = d + x * dl.bytes;
                    for (int j = 0; j < dl.bytes; ++j)
                        dp[j] = bytePlan.from[j] >= 0 ? sp[bytePlan.from[j]] : bytePlan.constant[j];
                }
                continue;
            }
            // What remains has fields that aren't whole bytes, such as five-bit colours, and needs
            // the full conversion.
            uint8_t px[4];
            for (int x = 0; x < w; ++x)
            {
                DecodeInteger(sl, s + x * sl.bytes, px);
                EncodeInteger(dl, d + x * dl.bytes, px);
            }
        }
        return;
    }
    // Nearest sampling converts through 8 bits even when the formats agree, so wider channels lose
    // their low bits. As in all the scaled paths, source rows are read after destination rows have
    // been written, so the surfaces need separate memory.
    if (mode == BLIT_SCALE)
    {
        const Axis ax = NearestAxis(source.m_Width, m_Width);
        const Axis ay = NearestAxis(source.m_Height, m_Height);
        uint8_t px[4];
        for (int y = 0; y < m_Height; ++y)
        {
            int sy = static_cast<int>((ay.start + ay.step * y) >> 16);
            if (sy > source.m_Height - 1)
                sy = source.m_Height - 1;
            const uint8_t* row = source.m_Image + static_cast<ptrdiff_t>(sy) * source.m_Pitch;
            uint8_t* d = m_Image + static_cast<ptrdiff_t>(y) * m_Pitch;
            for (int x = 0; x < m_Width; ++x)
            {
                int sx = static_cast<int>((ax.start + ax.step * x) >> 16);
                if (sx > source.m_Width - 1)
                    sx = source.m_Width - 1;
                DecodeInteger(sl, row + sx * sl.bytes, px);
                EncodeInteger(dl, d + x * dl.bytes, px);
            }
        }
        return;
    }
    // A mip level's step: half the size both ways, bytes kept as they are.
    if (source.m_Format == m_Format && source.m_Width == 2 * m_Width && source.m_Height == 2 * m_Height &&
        HasByteChannels(dl))
    {
        // The formats are equal, so checking one layout covers both. Blending bytes without
        // knowing their channels works because every channel is averaged in the same way.
        HalveByteChannels(source.m_Image, source.m_Pitch, m_Image, m_Pitch, m_Width, m_Height);
        return;
    }
    const Axis ax = BilinearAxis(source.m_Width, m_Width);
    const Axis ay = BilinearAxis(source.m_Height, m_Height);
    for (int y = 0; y < m_Height; ++y)
    {
        int y0, y1;
        uint32_t fy;
        SplitSample(ay.start + ay.step * y, source.m_Height, y0, y1, fy);
        const uint8_t* r0 = source.m_Image + static_cast<ptrdiff_t>(y0) * source.m_Pitch;
        const uint8_t* r1 = source.m_Image + static_cast<ptrdiff_t>(y1) * source.m_Pitch;
        uint8_t* d = m_Image + static_cast<ptrdiff_t>(y) * m_Pitch;
        for (int x = 0; x < m_Width; ++x)
        {
            int x0, x1;
            uint32_t fx;
            SplitSample(ax.start + ax.step * x, source.m_Width, x0, x1, fx);
            uint8_t a[4], b[4], c[4], e[4], out[4];
            DecodeInteger(sl, r0 + x0 * sl.bytes, a);
            DecodeInteger(sl, r0 + x1 * sl.bytes, b);
            DecodeInteger(sl, r1 + x0 * sl.bytes, c);
            DecodeInteger(sl, r1 + x1 * sl.bytes, e);
            for (int k = 0; k < 4; ++k)
            {
                // The weights add up to 65536 and 0x8000 rounds to nearest. For 0 and 255 with fx
                // at 16384 the result is 64. The largest sum, 255 * 65536 + 0x8000, still fits in
                // 32 bits.
                const uint32_t top = (a[k] * (65536u - fx) + b[k] * fx + 0x8000u) >> 16;
                const uint32_t bottom = (c[k] * (65536u - fx) + e[k] * fx + 0x8000u) >> 16;
                out[k] = static_cast<uint8_t>((top * (65536u - fy) + bottom * fy + 0x8000u) >> 16);
            }
            EncodeInteger(dl, d + x * dl.bytes, out);
        }
    }
}

// May also be called directly, even with two integer formats, which is why it checks the surfaces
// again. The mode matters only for copying: BLIT_SCALE blends here instead of picking the nearest
// pixel.
void Surface::BlitImageFloat(const Surface& source, BlitMode mode)
{
    if (!HasPixels() || !source.HasPixels())
        return;
    const FloatLayout sl = DescribeAny(source.m_Format);
    const FloatLayout dl = DescribeAny(m_Format);
    const bool sameSize = source.m_Width == m_Width && source.m_Height == m_Height;
    if (sameSize || mode == BLIT_COPY)
    {
        const int w = source.m_Width < m_Width ? source.m_Width : m_Width;
        const int h = source.m_Height < m_Height ? source.m_Height : m_Height;
        ConvertRegionFloat(m_Image, m_Pitch, dl, source.m_Image, source.m_Pitch, sl, w, h);
        return;
    }
    if (source.m_Format == m_Format)
    {
        BilinearFloat(m_Image, m_Pitch, m_Width, m_Height, dl, source.m_Image, source.m_Pitch, source.m_Width,
                      source.m_Height, sl);
        return;
    }
    // Logs an error and leaves the destination as it was; a size change between two floating
    // formats is possible only when they are equal.
    if (source.m_Format.IsFloating() && m_Format.IsFloating())
    {
        ErrorString("Bilinear floating-point blitter is not supported for different pixel formats");
        return;
    }
    // Between integer and floating layouts: convert at the source's size into
    // the destination's layout, then scale within that layout.
    const int bytes = m_Format.GetBytes();
    // The intermediate image has no row padding. It is as large as the source in the destination's
    // pixel size: 1024 by 1024 at 16 bytes a pixel takes 16 MiB during the call.
    const int pitch = source.m_Width * bytes;
    std::vector<uint8_t> converted(static_cast<size_t>(pitch) * static_cast<size_t>(source.m_Height));
    ConvertRegionFloat(converted.data(), pitch, dl, source.m_Image, source.m_Pitch, sl, source.m_Width,
                       source.m_Height);
    // The destination layout is passed for both sides because the intermediate pixels are already
    // in it. For an integer destination, values are therefore rounded once before blending and
    // again after.
    BilinearFloat(m_Image, m_Pitch, m_Width, m_Height, dl, converted.data(), pitch, source.m_Width, source.m_Height,
                  dl);
}

void Surface::ClearImage(const uint8_t rgba[4], int clearMask)
{
    if (!HasPixels())
        return;
    if (m_Format.IsFloating())
    {
        ErrorString("Clearing float images not supported in player");
        return;
    }
    const Layout l = DescribeInteger(m_Format);
    // Both words are built once for all pixels. Clearing just an alpha of mask 0xFF000000 to 128
    // gives keep 0x00FFFFFF and value 0x80000000.
    uint32_t keep = 0xFFFFFFFFu;
    uint32_t value = 0;
    for (int c = 0; c < 4; ++c)
    {
        const bool selected = (c == 3) ? (clearMask & CLEAR_ALPHA) != 0 : (clearMask & CLEAR_COLOR) != 0;
        if (!selected || l.channel[c].bits == 0)
            continue;
        keep &= ~m_Format.mask[c];
        value |= Resize(rgba[c], 8, l.channel[c].bits) << l.channel[c].shift;
    }
    for (int y = 0; y < m_Height; ++y)
    {
        uint8_t* d = m_Image + static_cast<ptrdiff_t>(y) * m_Pitch;
        for (int x = 0; x < m_Width; ++x)
        {
            uint8_t* p = d + x * l.bytes;
            // Reads the pixel back so that unselected channels, and bits outside every mask,
            // survive. A mask that selects nothing writes each pixel back unchanged.
            WriteWord(p, l.bytes, (ReadWord(p, l.bytes) & keep) | value);
        }
    }
}
}
