// Small helpers on zero-terminated texts and engine strings: comparison,
// formatting, splitting, number parsing and printing, hexadecimal text and
// version texts packed into one comparable integer.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Containers/LudraStr.h"

// Scratch strings that live for one call or one frame.
using TempString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemTempAlloc, 16>>;

// Frees one block allocated under kMemTempAlloc when the scope ends.
class FreeTempMemory
{
public:
    explicit FreeTempMemory(void* memory) : m_Memory(memory) {}
    ~FreeTempMemory() { free_alloc_internal(m_Memory, kMemTempAlloc); }
    FreeTempMemory(const FreeTempMemory&) = delete;
    FreeTempMemory& operator=(const FreeTempMemory&) = delete;

private:
    void* m_Memory;
};

// True when text starts with every byte of prefix; an empty prefix always matches.
bool BeginsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);

// Byte-wise comparison up to the end of a; the difference of the first
// differing bytes taken as unsigned values, 0 when equal.
int StrCmp(const char* a, const char* b);
// The same with 'A'-'Z' folded to 'a'-'z' on both sides.
int StrICmp(const char* a, const char* b);

// ASCII-only case mapping; other bytes (UTF-8 sequences included) are unchanged.
char ToLower(char c);
char ToUpper(char c);
LudraStr ToLower(std::string_view text);
LudraStr ToUpper(std::string_view text);
void ToLowerInplace(LudraStr& text);
void ToLowerInplace(std::string& text);

// Formatting goes through a 10240-byte stack buffer: longer results are cut to
// 10239 characters.
inline constexpr int kFormatBufferSize = 10240;
LudraStr Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
LudraStr VFormat(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
TempString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Returns what vsnprintf returns: the untruncated length, or negative on an encoding error.
int VFormatBuffer(char* buffer, int size, const char* format, va_list args) __attribute__((format(printf, 3, 0)));

LudraStr Append(std::string_view a, std::string_view b);

// first, the separator only when both sides are non-empty, then second.
TempString ConcatWithSeparator(std::string_view first, char separator, std::string_view second);
TempString ConcatWithSeparator(std::string_view first, std::string_view separator, std::string_view second);

// Appends the pieces of text between separator characters (any byte of
// separators) to parts. Empty pieces are skipped and not counted. Once only one
// more piece is allowed, the rest of the text after the last separator passed,
// further separators included, is that last piece. maxParts <= 0 means no limit. The container needs
// emplace_back(const char*, size_t).
template <class Container>
void Split(std::string_view text, std::string_view separators, Container& parts, int maxParts = 0)
{
    int remaining = maxParts;
    size_t pos = 0;
    while (pos < text.size())
    {
        if (remaining == 1)
        {
            parts.emplace_back(text.data() + pos, text.size() - pos);
            return;
        }
        size_t end = text.find_first_of(separators, pos);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > pos)
        {
            parts.emplace_back(text.data() + pos, end - pos);
            if (remaining > 0)
                --remaining;
        }
        pos = end + 1;
    }
}

template <class Container>
void Split(std::string_view text, char separator, Container& parts, int maxParts = 0)
{
    Split(text, std::string_view(&separator, 1), parts, maxParts);
}

// Decimal value of the leading part: optional white space, an optional sign,
// digits. No error detection; values outside 32 bits saturate.
int StringToInt(std::string_view text);
LudraStr IntToString(int value);

// An optional sign, decimal digits and optionally '.' and more digits; no
// exponent. consumed (when given) receives the number of characters read.
float SimpleStringToFloat(const char* text, int* consumed = nullptr);

// Reads 2 * byteCount hexadecimal digits, high digit first. Characters are not
// validated (a non-digit counts as 0); a text that ends early leaves the
// remaining bytes 0, it is never read past its terminator.
void HexStringToBytes(const char* text, size_t byteCount, void* bytes);
// Writes 2 * count lower-case digits, high digit first, without terminator.
void BytesToHexString(const void* bytes, size_t count, char* text);
LudraStr BytesToHexString(const void* bytes, size_t count);

// Packs "major.minor.patch<release letter><build>" (for example "4.6.2p3") into
// a number that orders versions: major in bits 24-31 as two decimal digits,
// minor 20-23, patch 16-19, release kind 12-15, build 0-11 as three decimal digits.
uint32_t GetNumericVersion(std::string_view text);
