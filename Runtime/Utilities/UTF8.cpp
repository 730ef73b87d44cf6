/*
 * Converts between UTF-8 and UTF-16 in two layers. The pointer-based converters take one character
 * at a time: they validate it, check that the target has room for all of it, write it, and store
 * the stop positions through the caller's pointers at the end. The whole-buffer functions run them
 * in lenient mode on a target large enough for the worst case, so they never run out of room and
 * only have to tell an illegal source from the other results.
 */
#include "Runtime/Utilities/UTF8.h"

namespace
{
constexpr UTF32 kReplacementChar = 0xFFFD;
constexpr UTF32 kMaxBmp = 0xFFFF;
constexpr UTF32 kMaxLegalUtf32 = 0x10FFFF;
constexpr UTF32 kSurrogateHighStart = 0xD800;
constexpr UTF32 kSurrogateHighEnd = 0xDBFF;
constexpr UTF32 kSurrogateLowStart = 0xDC00;
constexpr UTF32 kSurrogateLowEnd = 0xDFFF;

// Trailing bytes after each lead byte; 4 and 5 mark the obsolete long forms,
// which are always rejected.
int TrailingBytes(UTF8 lead)
{
    // Stray trailing bytes, 0x80 to 0xBF, also get 0; IsLegalUTF8 then rejects them as one-byte
    // sequences.
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// What the lead-byte marks and the trailing-byte marks add up to for each
// sequence length; subtracting it leaves the code point.
constexpr UTF32 kOffsetsFromUTF8[6] = {0x00000000UL, 0x00003080UL, 0x000E2080UL,
                                       0x03C82080UL, 0xFA082080UL, 0x82082080UL};

// Indexed by sequence length and ORed into the first byte, for example 0xE0 for three bytes.
constexpr UTF8 kFirstByteMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};

// Checks the trailing bytes from last to first by falling through the cases, so that in case 2 `a`
// holds the second byte, whose range depends on the lead byte. The caller must make sure that
// `length` bytes can be read.
bool IsLegalUTF8(const UTF8* source, int length)
{
    if (length > 4)
        return false;
    const UTF8* p = source + length;
    UTF8 a;
    switch (length)
    {
        case 4:
            if ((a = *--p) < 0x80 || a > 0xBF)
                return false;
            [[fallthrough]];
        case 3:
            if ((a = *--p) < 0x80 || a > 0xBF)
                return false;
            [[fallthrough]];
        case 2:
            if ((a = *--p) < 0x80 || a > 0xBF)
                return false;
            switch (*source)
            {
                // E0 9F BF would decode to 0x7FF, which fits in two bytes, so a smaller second
                // byte means an overlong form.
                case 0xE0:
                    if (a < 0xA0)
                        return false;
                    break;
                // ED A0 80 would decode to 0xD800, the first surrogate.
                case 0xED:
                    if (a > 0x9F)
                        return false;
                    break;
                // F0 8F BF BF would decode to 0xFFFF, which fits in three bytes.
                case 0xF0:
                    if (a < 0x90)
                        return false;
                    break;
                // F4 90 80 80 would decode to 0x110000, one past the last code point.
                case 0xF4:
                    if (a > 0x8F)
                        return false;
                    break;
                default:
                    break;
            }
            [[fallthrough]];
        case 1:
            // 0x80 to 0xBF cannot lead, and 0xC0 and 0xC1 could only start overlong forms: C1 BF
            // would be 0x7F.
            if (*source >= 0x80 && *source < 0xC2)
                return false;
            break;
        default:
            return false;
    }
    return *source <= 0xF4;
}
}

ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd, UTF16** targetStart,
                                    UTF16* targetEnd, ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const UTF8* source = *sourceStart;
    UTF16* target = *targetStart;
    while (source < sourceEnd)
    {
        const int extra = TrailingBytes(*source);
        // `extra` leaves out the lead byte, so equality already means a byte is missing: E2 82 has
        // extra 2 and two bytes left. This must precede IsLegalUTF8, which reads the whole
        // sequence.
        if (extra >= sourceEnd - source)
        {
            result = sourceExhausted;
            break;
        }
        if (!IsLegalUTF8(source, extra + 1))
        {
            result = sourceIllegal;
            break;
        }
        const UTF8* sequenceStart = source;
        UTF32 ch = 0;
        // The marks are summed along with the payload and taken off in one subtraction: C3 A9
        // gives (0xC3 << 6) + 0xA9 = 0x3169, less 0x3080 is 0xE9.
        for (int i = 0; i < extra; ++i)
        {
            ch += *source++;
            ch <<= 6;
        }
        ch += *source++;
        ch -= kOffsetsFromUTF8[extra];

        if (ch <= kMaxBmp)
        {
            if (target >= targetEnd)
            {
                // The decoding has already moved past the sequence, so step back to let the caller
                // resume at it.
                source = sequenceStart;
                result = targetExhausted;
                break;
            }
            if (ch >= kSurrogateHighStart && ch <= kSurrogateLowEnd)
            {
                if (flags == strictConversion)
                {
                    source = sequenceStart;
                    result = sourceIllegal;
                    break;
                }
                *target++ = static_cast<UTF16>(kReplacementChar);
            }
            else
            {
                *target++ = static_cast<UTF16>(ch);
            }
        }
        else if (ch > kMaxLegalUtf32)
        {
            if (flags == strictConversion)
            {
                source = sequenceStart;
                result = sourceIllegal;
                break;
            }
            if (target >= targetEnd)
            {
                source = sequenceStart;
                result = targetExhausted;
                break;
            }
            *target++ = static_cast<UTF16>(kReplacementChar);
        }
        else
        {
            // A surrogate pair needs two units.
            if (targetEnd - target < 2)
            {
                source = sequenceStart;
                result = targetExhausted;
                break;
            }
            // For 0x1F600 this leaves 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower
            // ten, 0x200, give 0xDE00.
            ch -= 0x10000;
            *target++ = static_cast<UTF16>((ch >> 10) + kSurrogateHighStart);
            *target++ = static_cast<UTF16>((ch & 0x3FF) + kSurrogateLowStart);
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const UTF16* source = *sourceStart;
    UTF8* target = *targetStart;
    while (source < sourceEnd)
    {
        const UTF16* unitStart = source;
        UTF32 ch = *source++;
        if (ch >= kSurrogateHighStart && ch <= kSurrogateHighEnd)
        {
            // A high surrogate that ends the input is written as itself.
            if (source < sourceEnd)
            {
                const UTF32 ch2 = *source;
                if (ch2 >= kSurrogateLowStart && ch2 <= kSurrogateLowEnd)
                {
                    // D83D DE00 gives 0xF400 + 0x200 + 0x10000 = 0x1F600.
                    ch = ((ch - kSurrogateHighStart) << 10) + (ch2 - kSurrogateLowStart) + 0x10000;
                    ++source;
                }
                else if (flags == strictConversion)
                {
                    // Lenient mode goes on with the lone surrogate, which becomes three bytes
                    // (D800 gives ED A0 80); the unit after it is not consumed and is read in the
                    // next round.
                    source = unitStart;
                    result = sourceIllegal;
                    break;
                }
            }
        }
        else if (flags == strictConversion && ch >= kSurrogateLowStart && ch <= kSurrogateLowEnd)
        {
            source = unitStart;
            result = sourceIllegal;
            break;
        }

        int bytesToWrite;
        if (ch < 0x80)
            bytesToWrite = 1;
        else if (ch < 0x800)
            bytesToWrite = 2;
        else if (ch < 0x10000)
            bytesToWrite = 3;
        else
            bytesToWrite = 4;

        if (targetEnd - target < bytesToWrite)
        {
            // Steps back over both units if a pair was read, so a pair is never split between two
            // calls.
            source = unitStart;
            result = targetExhausted;
            break;
        }
        // The bytes are filled in backwards, since the lowest six bits belong in the last one:
        // 0x20AC writes AC, then 82, then E2.
        target += bytesToWrite;
        UTF8* p = target;
        switch (bytesToWrite)
        {
            case 4:
                *--p = static_cast<UTF8>((ch | 0x80) & 0xBF);
                ch >>= 6;
                [[fallthrough]];
            case 3:
                *--p = static_cast<UTF8>((ch | 0x80) & 0xBF);
                ch >>= 6;
                [[fallthrough]];
            case 2:
                *--p = static_cast<UTF8>((ch | 0x80) & 0xBF);
                ch >>= 6;
                [[fallthrough]];
            default:
                *--p = static_cast<UTF8>(ch | kFirstByteMark[bytesToWrite]);
                break;
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

bool ConvertUTF8toUTF16(const char* text, int length, UTF16* units, int& unitCount)
{
    // An empty text succeeds and a negative length fails, both without touching the buffers.
    if (length <= 0)
    {
        unitCount = 0;
        return length == 0;
    }
    const UTF8* source = reinterpret_cast<const UTF8*>(text);
    UTF16* target = units;
    // One unit per byte is always enough, as even a four-byte sequence makes only two units.
    const ConversionResult result = ConvertUTF8toUTF16(&source, source + length, &target, units + length,
                                                       lenientConversion);
    // Units converted before the illegal sequence may already be in the buffer; only the count is
    // reset.
    if (result == sourceIllegal)
    {
        unitCount = 0;
        return false;
    }
    unitCount = static_cast<int>(target - units);
    return true;
}

bool ConvertUTF16toUTF8(const UTF16* units, int length, char* text, int& byteCount)
{
    if (length <= 0)
    {
        byteCount = 0;
        return length == 0;
    }
    const UTF16* source = units;
    UTF8* target = reinterpret_cast<UTF8*>(text);
    // A lone unit needs at most three bytes and a pair four, so the target cannot run out. The
    // cast keeps the product from overflowing int once length passes 536,870,911.
    const ConversionResult result =
        ConvertUTF16toUTF8(&source, source + length, &target, target + 4 * static_cast<int64_t>(length),
                           lenientConversion);
    if (result == sourceIllegal)
    {
        byteCount = 0;
        return false;
    }
    byteCount = static_cast<int>(target - reinterpret_cast<UTF8*>(text));
    return true;
}
