/*
 * Decodes UTF-8 in a single pass: the lead byte fixes how many continuation bytes follow, each
 * adds six bits, and the finished code point is checked before one or two units are written. An
 * illegal sequence ends the pass with false and length 0, though units already written stay in the
 * output buffer.
 */
#include "Runtime/Containers/UTF8StandIn.h"

bool ConvertUTF8toUTF16(const char* text, int length, UTF16* output, int& outputLength)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    int in = 0;
    int out = 0;
    while (in < length)
    {
        const unsigned char lead = s[in];
        int extra;
        uint32_t code;
        if (lead < 0x80)
        {
            extra = 0;
            code = lead;
        }
        else if (lead >= 0xC2 && lead <= 0xDF)
        {
            extra = 1;
            code = lead & 0x1F;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            extra = 2;
            code = lead & 0x0F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            extra = 3;
            code = lead & 0x07;
        }
        else
        {
            outputLength = 0;
            return false;
        }
        // The last byte needed is s[in + extra]. For the two bytes 0xE2 0x82 alone, 0 + 2 >= 2
        // ends the loop, and the result is still true.
        if (in + extra >= length)
            break;  // truncated at the end
        for (int i = 1; i <= extra; ++i)
        {
            const unsigned char c = s[in + i];
            if ((c & 0xC0) != 0x80)
            {
                outputLength = 0;
                return false;
            }
            code = (code << 6) | (c & 0x3F);
        }
        // Two-byte overlong forms need no test here, because leads 0xC0 and 0xC1 were refused
        // above.
        const bool overlong = (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        {
            outputLength = 0;
            return false;
        }
        if (code >= 0x10000)
        {
            // 0x1F600 becomes 0xF600, which splits into 0xD83D and 0xDE00.
            code -= 0x10000;
            output[out++] = static_cast<UTF16>(0xD800 + (code >> 10));
            output[out++] = static_cast<UTF16>(0xDC00 + (code & 0x3FF));
        }
        else
        {
            output[out++] = static_cast<UTF16>(code);
        }
        in += extra + 1;
    }
    outputLength = out;
    return true;
}
