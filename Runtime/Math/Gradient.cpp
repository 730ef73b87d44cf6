/*
 * Evaluates colour gradients in integer arithmetic, with times 0..65535 and blend weights 0..256.
 * The plain form clamps the time, finds a segment separately among the colour and the alpha keys,
 * and blends each. InitializeOptimized samples that plain form at every distinct key time, so the
 * optimised form needs one search and a stored reciprocal instead of a division. It is a snapshot:
 * later changes to the keys require building it again.
 */
#include "Runtime/Math/Gradient.h"

#include "Runtime/Utilities/LogAssert.h"

GradientNEW::GradientNEW()
{
    for (int i = 0; i < kMaxNumKeys; ++i)
    {
        m_Keys[i] = ColorRGBA32(0, 0, 0, 0);
        m_ColorSpaceTime[i] = 0;
        m_AlphaTime[i] = 0;
    }
    // Two white, opaque keys at the ends of the time range; the unused slots are zeroed.
    m_Keys[0] = m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
    m_ColorSpaceTime[1] = 65535;
    m_AlphaTime[1] = 65535;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

uint32_t GradientNEW::FloatTimeToFixed(float time)
{
    // NaN fails the comparison and so maps to 0 as well.
    if (!(time > 0.0f))
        return 0;
    if (time > 1.0f)
        return 65535;
    // Rounds to nearest: 0.5 gives 32767.5 + 0.5 = 32768.
    return static_cast<uint32_t>(time * 65535.0f + 0.5f);
}

static inline int Lerp8(int c0, int c1, int w)
{
    // Arithmetic shift: floor((c1 - c0) * w / 256), also for falling channels.
    return c0 + (((c1 - c0) * w) >> 8);
}

// Segment i whose right end is the first at or after t (t already clamped),
// and the 0..256 weight of t within it.
static void FindSegment(const uint16_t* times, int count, uint32_t t, int& segment, int& weight)
{
    // Needs at least two keys. Stopping at count - 2 keeps times[i + 1] inside the used keys.
    int i = 0;
    while (i < count - 2 && times[i + 1] < t)
        ++i;
    uint32_t left = times[i], right = times[i + 1];
    // Equal or descending neighbours get a span of 1, which avoids a division by zero below.
    uint32_t span = right > left ? right - left : 1;
    // Stored keys need not be in time order; a time past the segment's end
    // takes the end's colour instead of a weight above 256.
    uint32_t offset = t > left ? (t - left < span ? t - left : span) : 0;
    segment = i;
    // offset is at most 65535, so the product still fits in 32 bits. At the segment's end the
    // weight is exactly 256, with which Lerp8 returns the right key's channel unchanged.
    weight = static_cast<int>((65536u * offset / span) >> 8);
}

static uint32_t Clamp(uint32_t t, uint32_t lo, uint32_t hi)
{
    return t < lo ? lo : (t > hi ? hi : t);
}

ColorRGBA32 GradientNEW::Evaluate(uint32_t t) const
{
    // Counts beyond the arrays (bad stored data) are read as 8.
    int colorCount = m_NumColorKeys > kMaxNumKeys ? kMaxNumKeys : m_NumColorKeys;
    int alphaCount = m_NumAlphaKeys > kMaxNumKeys ? kMaxNumKeys : m_NumAlphaKeys;

    // With fewer than two colour keys the colour stays white.
    ColorRGBA32 result(255, 255, 255, 255);
    if (colorCount >= 2)
    {
        uint32_t ct = Clamp(t, m_ColorSpaceTime[0], m_ColorSpaceTime[colorCount - 1]);
        int i, w;
        FindSegment(m_ColorSpaceTime, colorCount, ct, i, w);
        const ColorRGBA32& c0 = m_Keys[i];
        const ColorRGBA32& c1 = m_Keys[i + 1];
        result.r = static_cast<uint8_t>(Lerp8(c0.r, c1.r, w));
        result.g = static_cast<uint8_t>(Lerp8(c0.g, c1.g, w));
        result.b = static_cast<uint8_t>(Lerp8(c0.b, c1.b, w));
        // Stands only when there are fewer than two alpha keys; otherwise the alpha blend below
        // replaces it.
        result.a = static_cast<uint8_t>(Lerp8(c0.a, c1.a, w));
    }
    if (alphaCount >= 2)
    {
        uint32_t at = Clamp(t, m_AlphaTime[0], m_AlphaTime[alphaCount - 1]);
        int j, w;
        FindSegment(m_AlphaTime, alphaCount, at, j, w);
        result.a = static_cast<uint8_t>(Lerp8(m_Keys[j].a, m_Keys[j + 1].a, w));
    }
    return result;
}

void GradientNEW::InitializeOptimized(OptimizedGradient& out) const
{
    int colorCount = m_NumColorKeys > kMaxNumKeys ? kMaxNumKeys : m_NumColorKeys;
    int alphaCount = m_NumAlphaKeys > kMaxNumKeys ? kMaxNumKeys : m_NumAlphaKeys;

    // Room for the worst case of 8 colour and 8 alpha times, none shared.
    uint32_t times[16];
    int n = 0;
    for (int i = 0; i < colorCount; ++i)
        times[n++] = m_ColorSpaceTime[i];
    for (int i = 0; i < alphaCount; ++i)
        times[n++] = m_AlphaTime[i];

    for (int i = 0; i < n; ++i)
    {
        int j = i + 1;
        while (j < n)
        {
            if (times[j] == times[i])
            {
                // The last entry fills the gap, and j stays put because that entry has not been
                // compared yet. This loses the order, so sorting has to follow.
                times[j] = times[n - 1];
                --n;
            }
            else
            {
                ++j;
            }
        }
    }
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (times[j] < times[i])
            {
                uint32_t t = times[i];
                times[i] = times[j];
                times[j] = t;
            }

    for (int k = 0; k < n; ++k)
    {
        out.times[k] = times[k];
        // Sampling the plain form at merged times bakes colour and alpha into one packed value,
        // although their keys lie at different times.
        out.colors[k] = Evaluate(times[k]).GetUInt32();
    }
    out.rcp[0] = 0;
    for (int k = 1; k < n; ++k)
    {
        uint32_t span = times[k] > times[k - 1] ? times[k] - times[k - 1] : 1;
        // A 24-bit fixed-point reciprocal, raised by one to make up for the truncated division. A
        // span of 65535 gives 256 + 1 = 257.
        out.rcp[k] = (1u << 24) / span + 1;
    }
    out.keyCount = static_cast<uint32_t>(n);
}

void GradientNEW::ValidateKeyCounts()
{
    if (m_NumColorKeys > kMaxNumKeys)
    {
        ErrorString("Gradient has more than 8 colour keys; keeping the first 8");
        m_NumColorKeys = kMaxNumKeys;
    }
    if (m_NumAlphaKeys > kMaxNumKeys)
    {
        ErrorString("Gradient has more than 8 alpha keys; keeping the first 8");
        m_NumAlphaKeys = kMaxNumKeys;
    }
    if (m_NumColorKeys < 2)
    {
        m_NumColorKeys = 2;
        // Only r, g and b are copied, because the alpha in slot 1 belongs to alpha key 1.
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorSpaceTime[0] = 0;
        m_ColorSpaceTime[1] = 65535;
    }
    if (m_NumAlphaKeys < 2)
    {
        m_NumAlphaKeys = 2;
        // The counterpart for alpha: the slot's colour channels are left alone.
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTime[0] = 0;
        m_AlphaTime[1] = 65535;
    }
}

ColorRGBA32 OptimizedGradient::Evaluate(uint32_t t) const
{
    if (keyCount == 0)
        return ColorRGBA32(255, 255, 255, 255);
    if (keyCount == 1 || t <= times[0])
        return ColorRGBA32::FromUInt32(colors[0]);
    uint32_t k = 1;
    while (k < keyCount - 1 && times[k] < t)
        ++k;
    // On a key or past the last one the stored colour is returned as it is, without blending.
    if (t >= times[k])
        return ColorRGBA32::FromUInt32(colors[k]);
    // The offset is below the span, so the product stays under 2^24 + 65536 and cannot overflow.
    // For offset 32768 and reciprocal 257 the weight is 128.
    uint32_t w = ((t - times[k - 1]) * rcp[k]) >> 16;
    if (w > 256)
        w = 256;
    ColorRGBA32 c0 = ColorRGBA32::FromUInt32(colors[k - 1]);
    ColorRGBA32 c1 = ColorRGBA32::FromUInt32(colors[k]);
    int wi = static_cast<int>(w);
    return ColorRGBA32(static_cast<uint8_t>(Lerp8(c0.r, c1.r, wi)), static_cast<uint8_t>(Lerp8(c0.g, c1.g, wi)),
                       static_cast<uint8_t>(Lerp8(c0.b, c1.b, wi)), static_cast<uint8_t>(Lerp8(c0.a, c1.a, wi)));
}
