// The engine string: the standard string under the labelled allocator (kMemString).
#pragma once

#include <cstring>
#include <string>

#include "Runtime/Allocator/STLAllocator.h"

using LudraStr = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemString, 16>>;

// Equal lengths and no difference in a C-string comparison over that length:
// the comparison stops at a NUL, so text after an embedded NUL is not compared.
template <class AllocatorA, class AllocatorB>
bool EngineStringsEqual(const std::basic_string<char, std::char_traits<char>, AllocatorA>& a,
                        const std::basic_string<char, std::char_traits<char>, AllocatorB>& b)
{
    return a.size() == b.size() && std::strncmp(a.c_str(), b.c_str(), a.size()) == 0;
}

inline bool operator==(const LudraStr& a, const LudraStr& b)
{
    return EngineStringsEqual(a, b);
}
inline bool operator!=(const LudraStr& a, const LudraStr& b)
{
    return !EngineStringsEqual(a, b);
}
inline bool operator==(const LudraStr& a, const std::string& b)
{
    return EngineStringsEqual(a, b);
}
inline bool operator==(const std::string& a, const LudraStr& b)
{
    return EngineStringsEqual(a, b);
}
inline bool operator!=(const LudraStr& a, const std::string& b)
{
    return !EngineStringsEqual(a, b);
}
inline bool operator!=(const std::string& a, const LudraStr& b)
{
    return !EngineStringsEqual(a, b);
}

// Copies exactly the source's characters, embedded NULs included.
inline LudraStr ToLudraStr(const std::string& text)
{
    return LudraStr(text.data(), text.size());
}
inline std::string ToStdString(const LudraStr& text)
{
    return std::string(text.data(), text.size());
}
