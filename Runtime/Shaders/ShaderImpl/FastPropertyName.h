// Shader property names interned as 32-bit identifiers. Built-in names carry
// their kind in the top two bits (01 vector, 10 matrix, 11 texture slot) and
// their index below; every other name gets the next ordinary identifier, in
// order of first interning from 0. The registry is process-wide and locked:
// the loading thread interns names while it reads materials.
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
    // Sets the identifier of the interned name whose 28-bit hash this is; the
    // last match in byte-wise name order wins, -1 when none has it.
    void InitBy28BitHash(uint32_t hash);
    // "<noninit>" for -1 and for ordinary identifiers never handed out.
    const char* GetName() const;
    bool IsValid() const { return index != -1; }
    bool IsBuiltin() const { return index != -1 && (uint32_t(index) & 0xC0000000u) != 0; }
    bool IsBuiltinVector() const { return index != -1 && (uint32_t(index) & 0xC0000000u) == 0x40000000u; }
    bool IsBuiltinMatrix() const { return index != -1 && (uint32_t(index) & 0xC0000000u) == 0x80000000u; }
    bool IsBuiltinTexEnv() const { return index != -1 && (uint32_t(index) & 0xC0000000u) == 0xC0000000u; }
    int32_t BuiltinIndex() const { return int32_t(uint32_t(index) & 0x3FFFFFFFu); }
    bool operator==(const FastPropertyName& o) const { return index == o.index; }
    bool operator!=(const FastPropertyName& o) const { return index != o.index; }
    bool operator<(const FastPropertyName& o) const { return index < o.index; }
};

// The CRC-32 of the name's bytes masked to 28 bits.
uint32_t GenerateFastPropertyName28BitHash(const char* name);

// Drops the ordinary names and the built-in lists; identifiers restart at 0.
void CleanupFastPropertyNames();
}  // namespace Vendra
