// The quick reader of JSON tables: reads a text straight from its bytes into
// the mapper, filling the rows of lists itself.
#pragma once

#include <cstddef>
#include <string_view>

namespace vask::zuv::util::mapping
{
class Mapper;

// Reads the text into the mapper and tells whether it read it all. For the
// texts it knows (blanks, objects, arrays, literals, strings of valid UTF-8
// with their escapes, a pair of escaped surrogates as one character,
// integers of up to 18 digits, other numbers read by RapidJSON itself) the
// mapper gets the events RapidJSON's reader gives, in the same order, with
// the same values, except where the rows of a list are filled directly (a
// row's members that are fields of numbers, booleans or texts, written as
// their events would write them). It gives up (false) on anything else: a
// malformed text, a NUL or a byte that is not UTF-8, a lone escaped
// surrogate, or a mapper that stops; the caller then reads the text with a
// new mapper through RapidJSON, which answers those.
bool ReadQuickly(std::string_view text, Mapper& mapper);

// The length of the UTF-8 sequence at `p` (at most `left` bytes there), or 0
// when it is not a valid one: overlong, a surrogate, past U+10FFFF, cut.
size_t UTF8SequenceLength(const unsigned char* p, size_t left);
}  // namespace vask::zuv::util::mapping
