// Lenient UTF-8 to UTF-16 conversion of a whole buffer, the form UTF16String
// needs until the engine's text-encoding utilities are joined in.
#pragma once

#include <cstdint>

using UTF16 = uint16_t;

// `output` holds at least `length` units. True with the number of units
// written; false with 0 when the source holds an illegal sequence. A sequence
// cut short by the end of the text is dropped.
bool ConvertUTF8toUTF16(const char* text, int length, UTF16* output, int& outputLength);
