// Helpers shared by the format's tests: hex byte strings and raised classes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/core/MessageMapping.h"
#include "vask/core/ProtoHelper.h"

namespace vask::core::testing
{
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
// The field identifiers of a class's member table, in table order; the class
// is registered first when it is not yet.
inline std::vector<int32_t> MemberTags(Kelto::ScriptClass* type)
{
    if (!MessageMapping::Has(type))
        MessageMapping::RegistType(type);
    std::vector<int32_t> tags;
    auto* descs = MessageMapping::GetInfo(type)->get_FieldDescList();
    for (int32_t i = 0; descs != nullptr && i < descs->get_Count(); ++i)
        tags.push_back(descs->get_Item(i)->get_FieldID());
    return tags;
}

// 1, 2, ... n.
inline std::vector<int32_t> TagsUpTo(int32_t n)
{
    std::vector<int32_t> tags;
    for (int32_t tag = 1; tag <= n; ++tag)
        tags.push_back(tag);
    return tags;
}
}  // namespace vask::core::testing
