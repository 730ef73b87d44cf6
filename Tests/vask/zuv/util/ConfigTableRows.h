// Row types of two tables of the configuration prefab's shape (the goods and
// a key-value table, Tests/fixtures/config) and a scaler that makes a
// table of the same shape about a given size. The classes are defined here:
// include this header from one source file of an executable only.
#pragma once

#include <cctype>
#include <string>

#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace configrows
{
class GoodsRow : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(System::String*, Desc);
};
class GoodsTable : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::Collections::Generic::List<GoodsRow*>*, ModelList);
};
class PropertyRow : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, Key);
    KELTO_MEMBER(System::String*, Value);
};
class PropertyTable : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::Collections::Generic::List<PropertyRow*>*, ModelList);
};

// The table's rows ({"ModelList":[rows]}) repeated until the text is about
// `bytes` long. Repetition k raises each row's numbers by k and ends each of
// its texts with " <k % 1000>": a column holds up to a thousand distinct
// texts, as descriptions shared by many items do.
inline std::string ScaledTable(const std::string& table, size_t bytes)
{
    const size_t open = table.find('[');
    const size_t close = table.rfind(']');
    if (open == std::string::npos || close == std::string::npos || close <= open)
        return table;
    const std::string rows = table.substr(open + 1, close - open - 1);
    std::string out = table.substr(0, open + 1);
    for (long k = 0; out.size() < bytes; ++k)
    {
        if (k > 0)
            out += ',';
        const std::string suffix = " " + std::to_string(k % 1000);
        for (size_t i = 0; i < rows.size();)
        {
            const bool value = i > 0 && rows[i - 1] == ':';
            if (value && rows[i] == '"')
            {
                const size_t end = rows.find('"', i + 1);
                out.append(rows, i, end - i);
                out += suffix + '"';
                i = end + 1;
            }
            else if (value && std::isdigit(static_cast<unsigned char>(rows[i])))
            {
                size_t end = i;
                while (end < rows.size() && std::isdigit(static_cast<unsigned char>(rows[end])))
                    ++end;
                out += std::to_string(std::stoll(rows.substr(i, end - i)) + k);
                i = end;
            }
            else
                out += rows[i++];
        }
    }
    return out + table.substr(close);
}
}  // namespace configrows

KELTO_DEFINE_IN(configrows::GoodsRow, ::Kelto::kGameAssembly, "Tests", "GoodsRow")
KELTO_DEFINE_IN(configrows::GoodsTable, ::Kelto::kGameAssembly, "Tests", "GoodsTable")
KELTO_DEFINE_IN(configrows::PropertyRow, ::Kelto::kGameAssembly, "Tests", "PropertyRow")
KELTO_DEFINE_IN(configrows::PropertyTable, ::Kelto::kGameAssembly, "Tests", "PropertyTable")
