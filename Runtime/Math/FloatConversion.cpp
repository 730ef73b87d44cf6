/*
 * Turns floats into 16-bit halves by looking up the float's 8 exponent bits in two tables, one
 * giving the half's base bits and one the shift for the mantissa. Both Convert forms first make
 * sure the tables are filled, then share the same bit conversion.
 */
#include "Runtime/Math/FloatConversion.h"

#include <Imath/half.h>

#include <cstring>
#include <mutex>

FloatToHalfConverter g_FloatToHalf;

void FloatToHalfConverter::InitializePrecomputeTables()
{
    for (int e = 0; e < 256; ++e)
    {
        int E = e - 127;
        if (E <= -25)
        {
            // Below the smallest half subnormal, 2^-24; a shift of 24 clears all 23 mantissa bits,
            // leaving a signed zero.
            m_BaseTable[e] = 0x0000;
            m_ShiftTable[e] = 24;
        }
        else if (E <= -15)
        {
            // Half subnormals: the float's implicit leading 1 becomes an explicit bit. For E = -24
            // the base is 0x0400 >> 10 = 1.
            m_BaseTable[e] = static_cast<uint16_t>(0x0400 >> (-E - 14));
            m_ShiftTable[e] = static_cast<uint8_t>(-E - 1);
        }
        else if (E <= 15)
        {
            m_BaseTable[e] = static_cast<uint16_t>((E + 15) << 10);
            m_ShiftTable[e] = 13;
        }
        else if (E <= 127)
        {
            m_BaseTable[e] = 0x7C00;
            m_ShiftTable[e] = 24;
        }
        else
        {
            // Infinity and NaN: a shift of 13 keeps the top ten mantissa bits, so 0x7FC00000
            // becomes 0x7E00.
            m_BaseTable[e] = 0x7C00;
            m_ShiftTable[e] = 13;
        }
    }
    // Stored last with release order, so a thread that reads true with acquire order also sees the
    // filled tables.
    m_Initialized.store(true, std::memory_order_release);
}

static void EnsureTables(FloatToHalfConverter& c)
{
    if (c.m_Initialized.load(std::memory_order_acquire))
        return;
    // The tables come out the same whoever fills them; the once-flag only
    // keeps two first callers of the shared converter from writing them at
    // the same moment.
    if (&c == &g_FloatToHalf)
    {
        static std::once_flag once;
        std::call_once(once, [&c] { c.InitializePrecomputeTables(); });
    }
    else
    {
        c.InitializePrecomputeTables();
    }
}

static inline uint16_t ConvertBits(const FloatToHalfConverter& c, float value)
{
    uint32_t f;
    std::memcpy(&f, &value, sizeof(f));
    uint32_t e = (f >> 23) & 0xFF;
    // For -2.0 the exponent field is 128, the base 0x4000 and the mantissa 0, giving 0xC000 with
    // the sign.
    return static_cast<uint16_t>(((f >> 16) & 0x8000) | c.m_BaseTable[e] | ((f & 0x7FFFFF) >> c.m_ShiftTable[e]));
}

void FloatToHalfConverter::Convert(float value, uint16_t& out)
{
    EnsureTables(*this);
    out = ConvertBits(*this, value);
}

void FloatToHalfConverter::Convert(int count, const float* src, uint16_t* dst)
{
    EnsureTables(*this);
    for (int i = 0; i < count; ++i)
        dst[i] = ConvertBits(*this, src[i]);
}

float HalfToFloat(uint16_t half)
{
    Imath::half h;
    // Takes the value as a bit pattern: 0x3C00 means 1.0, not the number 15360.
    h.setBits(half);
    return static_cast<float>(h);
}

void InitFloatExceptions()
{
}
