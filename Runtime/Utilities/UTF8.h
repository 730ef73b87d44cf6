// Conversion between UTF-8 and UTF-16, used by the engine's UTF-16 string and
// by the script bridge when it turns script strings into engine strings.
#pragma once

#include <cstdint>

using UTF8 = unsigned char;
using UTF16 = uint16_t;
using UTF32 = uint32_t;

enum ConversionFlags
{
    strictConversion = 0,
    lenientConversion = 1,
};

enum ConversionResult
{
    conversionOK = 0,     // everything converted
    sourceExhausted = 1,  // the source ends inside a sequence
    targetExhausted = 2,  // the target has no room for the next character
    sourceIllegal = 3,    // an illegal sequence in the source
};

// Convert as far as possible; both start pointers are advanced to where the
// conversion stopped (the start of the sequence that could not be converted).
// Lenient mode writes U+FFFD for encoded surrogates and values beyond U+10FFFF,
// and lets unpaired UTF-16 surrogates through as themselves.
ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd, UTF16** targetStart,
                                    UTF16* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags);

// Lenient conversions of a whole buffer. units must hold length entries; true
// with the number of units produced, or false and 0 on an illegal source. A
// sequence cut off by the end of the text is dropped.
bool ConvertUTF8toUTF16(const char* text, int length, UTF16* units, int& unitCount);
// text must hold 4 * length bytes; true with the number of bytes produced, or
// false and 0 on failure.
bool ConvertUTF16toUTF8(const UTF16* units, int length, char* text, int& byteCount);
