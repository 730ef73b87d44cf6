/*
 * Converts text between UTF-8 and UTF-16 in single forward passes that either write or only count.
 * Both directions advance one output index the same way with or without a buffer, so a counting
 * call gives the exact size for the writing call that follows. ASCII takes a short path each way,
 * and other UTF-8 goes through a strict decoder that rejects malformed sequences. Neither
 * direction checks the buffer's room or adds a terminator, so the caller must size the buffer
 * first.
 */
#include "Runtime/Kelto/System/Utf.h"

#include <cstring>

namespace Kelto
{
namespace
{
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; malformed bytes give U+FFFD.
char32_t DecodeUTF8(std::string_view text, size_t& i)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    // The lead byte is consumed before any check, so every call makes progress even on a bad byte.
    // The caller guarantees that i is in range.
    unsigned char b0 = byte(i++);
    if (b0 < 0x80)
        return b0;
    int extra;
    char32_t cp;
    char32_t min;
    // min is the smallest code point that needs this length; the final check uses it to refuse
    // overlong forms.
    if ((b0 & 0xE0) == 0xC0)
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0)
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0)
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    else
        return kReplacement;
    for (int k = 0; k < extra; ++k)
    {
        // A byte that doesn't continue the sequence is left unread and decoded afresh: E2 41 gives
        // U+FFFD, then 'A'.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
            return kReplacement;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    // C0 80 decodes to 0, below its min of 0x80, and ED A0 80 to the surrogate 0xD800; each gives
    // one U+FFFD for the whole sequence.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

// How many of the `rest` bytes from `at` on are ASCII before the first that
// is not: eight at a time while they are.
size_t ASCIIRun(const unsigned char* at, size_t rest)
{
    size_t n = 0;
    for (uint64_t word; n + 8 <= rest; n += 8)
    {
        // Copied rather than dereferenced, since the run may start at an unaligned address.
        std::memcpy(&word, at + n, sizeof word);
        if (word & 0x8080808080808080ull)
            break;
    }
    // Finds the exact end inside the word that stopped the loop, and covers a tail shorter than
    // eight bytes.
    while (n < rest && at[n] < 0x80)
        ++n;
    return n;
}

// Each byte its own code unit, eight at a time.
void WidenASCII(const unsigned char* from, size_t n, char16_t* out)
{
    using Bytes = uint8_t __attribute__((vector_size(8)));
    using Units = uint16_t __attribute__((vector_size(16)));
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        Bytes bytes;
        std::memcpy(&bytes, from + i, sizeof bytes);
        const Units units = __builtin_convertvector(bytes, Units);
        std::memcpy(out + i, &units, sizeof units);
    }
    for (; i < n; ++i)
        out[i] = from[i];
}
}  // namespace

size_t UTF8ToUTF16(std::string_view text, char16_t* out)
{
    size_t n = 0;
    for (size_t i = 0; i < text.size();)
    {
        // Runs of ASCII, the common case, copy without decoding.
        if (static_cast<unsigned char>(text[i]) < 0x80)
        {
            const auto* at = reinterpret_cast<const unsigned char*>(text.data()) + i;
            const size_t run = ASCIIRun(at, text.size() - i);
            if (out)
                WidenASCII(at, run, out + n);
            // The run holds at least the byte tested above, so the loop always advances.
            n += run;
            i += run;
            continue;
        }
        char32_t cp = DecodeUTF8(text, i);
        if (cp >= 0x10000)
        {
            if (out)
            {
                // U+1F600 leaves 0xF600 after the subtraction: the top ten bits give D83D, the low
                // ten DE00.
                out[n] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
                out[n + 1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            }
            n += 2;
        }
        else
        {
            if (out)
                out[n] = static_cast<char16_t>(cp);
            ++n;
        }
    }
    return n;
}

size_t UTF16ToUTF8(std::u16string_view text, char* out)
{
    size_t n = 0;
    auto put = [&](unsigned char b) {
        if (out)
            out[n] = static_cast<char>(b);
        ++n;
    };
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] < 0x80)
        {
            if (out)
                out[n] = static_cast<char>(text[i]);
            ++n;
            continue;
        }
        char32_t cp = text[i];
        // The bound is tested before the next unit is read, so a high surrogate at the end of the
        // text counts as unpaired. D83D DE00 joins back to U+1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        else if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = kReplacement;
        if (cp < 0x80)
            put(static_cast<unsigned char>(cp));
        else if (cp < 0x800)
        {
            put(static_cast<unsigned char>(0xC0 | (cp >> 6)));
            put(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
        }
        else if (cp < 0x10000)
        {
            put(static_cast<unsigned char>(0xE0 | (cp >> 12)));
            put(static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)));
            put(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
        }
        else
        {
            put(static_cast<unsigned char>(0xF0 | (cp >> 18)));
            put(static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F)));
            put(static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)));
            put(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
        }
    }
    return n;
}

std::string ToUTF8(std::u16string_view text)
{
    // One pass into the worst case (three bytes a unit; a surrogate pair's
    // four bytes come from two units), then trimmed.
    std::string out(text.size() * 3, '\0');
    out.resize(UTF16ToUTF8(text, out.data()));
    return out;
}
}  // namespace Kelto
