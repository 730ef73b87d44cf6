// Helpers shared by the format's tests: hex byte strings and raised classes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/KeltoTestSupport.h"
#include "vask/core/ProtoHelper.h"

namespace vask::core::testing
{
// Turns spaced hex text into bytes and back, so tests can state messages as readable text, and
// ArrayOf copies such bytes into a ByteArray. Hex splits on whitespace and keeps the low eight
// bits of each token: "08 96" gives two bytes, but "0896" gives only 0x96.
inline std::vector<uint8_t> Hex(const std::string& text)
{
    std::vector<uint8_t> out;
    std::istringstream in(text);
    std::string byte;
    while (in >> byte)
        out.push_back(static_cast<uint8_t>(std::strtoul(byte.c_str(), nullptr, 16)));
    return out;
}

inline std::string ToHex(const uint8_t* p, size_t n)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i)
    {
        // The separator goes before each byte but the first, so {0x08, 0x96} gives "08 96" with no
        // trailing space.
        if (i)
            s += ' ';
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

inline ByteArray* ArrayOf(const std::vector<uint8_t>& bytes)
{
    ByteArray* a = ByteArray::New(static_cast<int32_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i)
        a->Elements()[i] = bytes[i];
    return a;
}

using Kelto::testing::RaisedClass;
}  // namespace vask::core::testing
