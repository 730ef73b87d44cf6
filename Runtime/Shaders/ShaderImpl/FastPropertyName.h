// Shader property names interned as 32-bit identifiers. Built-in names carry
// their kind in the top two bits (01 vector, 10 matrix, 11 texture slot) and
// their index below; every other name gets the next ordinary identifier.
#pragma once

#include <cstdint>

namespace Vendra
{
struct FastPropertyName
{
    int32_t index = -1;

    FastPropertyName() = default;
    explicit FastPropertyName(const char* name) { Init(name); }

    // Registers the name when it is new; builds the built-in lists on the first call.
    void Init(const char* name);
    // The name of the identifier; "" for one never handed out.
    const char* GetName() const;
    bool IsBuiltin() const { return index != -1 && (uint32_t(index) & 0xC0000000u) != 0; }
    bool IsBuiltinVector() const { return index != -1 && (uint32_t(index) & 0xC0000000u) == 0x40000000u; }
    bool IsBuiltinMatrix() const { return index != -1 && (uint32_t(index) & 0xC0000000u) == 0x80000000u; }
    bool IsBuiltinTexEnv() const { return index != -1 && (uint32_t(index) & 0xC0000000u) == 0xC0000000u; }
    int32_t BuiltinIndex() const { return int32_t(uint32_t(index) & 0x3FFFFFFFu); }
    bool operator==(const FastPropertyName& o) const { return index == o.index; }
    bool operator<(const FastPropertyName& o) const { return index < o.index; }
};

// Drops the ordinary names and the built-in lists.
void CleanupFastPropertyNames();
}  // namespace Vendra
