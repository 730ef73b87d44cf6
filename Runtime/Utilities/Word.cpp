#include "Runtime/Utilities/Word.h"

#include <climits>
#include <cstdio>

bool BeginsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int StrCmp(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b)
    {
        ++a;
        ++b;
    }
    return static_cast<int>(static_cast<unsigned char>(*a)) - static_cast<int>(static_cast<unsigned char>(*b));
}

char ToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char ToUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int StrICmp(const char* a, const char* b)
{
    while (*a != '\0' && ToLower(*a) == ToLower(*b))
    {
        ++a;
        ++b;
    }
    return static_cast<int>(static_cast<unsigned char>(ToLower(*a))) -
           static_cast<int>(static_cast<unsigned char>(ToLower(*b)));
}

LudraStr ToLower(std::string_view text)
{
    LudraStr result(text.data(), text.size());
    ToLowerInplace(result);
    return result;
}

LudraStr ToUpper(std::string_view text)
{
    LudraStr result(text.data(), text.size());
    for (char& c : result)
        c = ToUpper(c);
    return result;
}

void ToLowerInplace(LudraStr& text)
{
    for (char& c : text)
        c = ToLower(c);
}

void ToLowerInplace(std::string& text)
{
    for (char& c : text)
        c = ToLower(c);
}

int VFormatBuffer(char* buffer, int size, const char* format, va_list args)
{
    return std::vsnprintf(buffer, size < 0 ? 0 : static_cast<size_t>(size), format, args);
}

namespace
{
// Formats into the stack buffer and returns the length actually held there.
size_t FormatToStackBuffer(char (&buffer)[kFormatBufferSize], const char* format, va_list args)
{
    const int written = VFormatBuffer(buffer, kFormatBufferSize, format, args);
    if (written < 0)
    {
        buffer[0] = '\0';
        return 0;
    }
    return written >= kFormatBufferSize ? kFormatBufferSize - 1 : static_cast<size_t>(written);
}
}

LudraStr VFormat(const char* format, va_list args)
{
    char buffer[kFormatBufferSize];
    const size_t length = FormatToStackBuffer(buffer, format, args);
    return LudraStr(buffer, length);
}

LudraStr Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LudraStr result = VFormat(format, args);
    va_end(args);
    return result;
}

TempString FormatString(const char* format, ...)
{
    char buffer[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    const size_t length = FormatToStackBuffer(buffer, format, args);
    va_end(args);
    return TempString(buffer, length);
}

LudraStr Append(std::string_view a, std::string_view b)
{
    LudraStr result;
    result.reserve(a.size() + b.size());
    result.append(a.data(), a.size());
    result.append(b.data(), b.size());
    return result;
}

TempString ConcatWithSeparator(std::string_view first, std::string_view separator, std::string_view second)
{
    TempString result;
    result.reserve(first.size() + separator.size() + second.size());
    result.append(first.data(), first.size());
    if (!first.empty() && !second.empty())
        result.append(separator.data(), separator.size());
    result.append(second.data(), second.size());
    return result;
}

TempString ConcatWithSeparator(std::string_view first, char separator, std::string_view second)
{
    return ConcatWithSeparator(first, std::string_view(&separator, 1), second);
}

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
}

int StringToInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate the magnitude in 64 bits and stop growing once it passes the
    // 32-bit range, so long digit runs saturate instead of overflowing.
    int64_t magnitude = 0;
    const int64_t limit = static_cast<int64_t>(INT_MAX) + 1;
    for (; i < text.size() && IsDigit(text[i]); ++i)
    {
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (text[i] - '0');
    }
    if (negative)
        return magnitude >= limit ? INT_MIN : static_cast<int>(-magnitude);
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

LudraStr IntToString(int value)
{
    char buffer[16];
    const int length = std::snprintf(buffer, sizeof(buffer), "%i", value);
    return LudraStr(buffer, static_cast<size_t>(length));
}

float SimpleStringToFloat(const char* text, int* consumed)
{
    const char* p = text;
    double sign = 1.0;
    if (*p == '-')
    {
        sign = -1.0;
        ++p;
    }
    else if (*p == '+')
    {
        ++p;
    }
    double value = 0.0;
    while (IsDigit(*p))
    {
        value = value * 10.0 + (*p - '0');
        ++p;
    }
    if (*p == '.')
    {
        ++p;
        double weight = 0.1;
        while (IsDigit(*p))
        {
            value += (*p - '0') * weight;
            weight *= 0.1;
            ++p;
        }
    }
    if (consumed != nullptr)
        *consumed = static_cast<int>(p - text);
    return static_cast<float>(sign * value);
}

namespace
{
uint8_t HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    return 0;
}

const char kHexDigits[] = "0123456789abcdef";
}

void HexStringToBytes(const char* text, size_t byteCount, void* bytes)
{
    uint8_t* out = static_cast<uint8_t*>(bytes);
    bool ended = false;
    for (size_t i = 0; i < byteCount; ++i)
    {
        uint8_t high = 0;
        uint8_t low = 0;
        if (!ended && *text != '\0')
            high = HexDigitValue(*text++);
        else
            ended = true;
        if (!ended && *text != '\0')
            low = HexDigitValue(*text++);
        else
            ended = true;
        out[i] = static_cast<uint8_t>(high << 4 | low);
    }
}

void BytesToHexString(const void* bytes, size_t count, char* text)
{
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i)
    {
        text[2 * i] = kHexDigits[in[i] >> 4];
        text[2 * i + 1] = kHexDigits[in[i] & 0xF];
    }
}

LudraStr BytesToHexString(const void* bytes, size_t count)
{
    LudraStr result(count * 2, '\0');
    BytesToHexString(bytes, count, result.data());
    return result;
}

namespace
{
uint32_t ReleaseBits(char letter)
{
    switch (ToLower(letter))
    {
        case 'a':
            return 0x4000;
        case 'b':
            return 0x6000;
        case 'd':
            return 0x2000;
        case 'f':
        case 'r':
            return 0x8000;
        case 'p':
            return 0xA000;
        default:
            return 0;
    }
}

// Digit values are deliberately not validated; unsigned arithmetic keeps a
// stray character from producing anything but some value in 0..9 after "mod 10".
uint32_t DigitValue(char c)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(c)) - static_cast<uint32_t>('0');
}
}

uint32_t GetNumericVersion(std::string_view text)
{
    if (text.empty())
        return 0;

    // Reads past the end give the terminator, so short texts stop cleanly.
    auto at = [&text](size_t i) -> char { return i < text.size() ? text[i] : '\0'; };

    size_t pos = 0;
    uint32_t major = DigitValue(at(pos++));
    if (at(pos) >= '0' && at(pos) <= '8')
        major = major * 10 + DigitValue(at(pos++));

    uint32_t minor = 0;
    uint32_t patch = 0;
    uint32_t build = 0;
    char release = 'r';

    bool endedAfterPoint = false;
    if (at(pos) == '.')
    {
        ++pos;
        if (pos >= text.size())
            endedAfterPoint = true;
        else
            minor = DigitValue(at(pos++));
    }
    if (!endedAfterPoint && at(pos) == '.')
    {
        ++pos;
        if (pos >= text.size())
            endedAfterPoint = true;
        else
            patch = DigitValue(at(pos++));
    }
    if (!endedAfterPoint && pos < text.size())
    {
        release = at(pos++);
        for (int digits = 0; digits < 3 && pos < text.size(); ++digits)
            build = build * 10 + DigitValue(at(pos++));
    }

    return (major / 10 % 10) << 28 | (major % 10) << 24 | (minor % 10) << 20 | (patch % 10) << 16 |
           ReleaseBits(release) | (build / 100 % 10) << 8 | (build / 10 % 10) << 4 | (build % 10);
}
