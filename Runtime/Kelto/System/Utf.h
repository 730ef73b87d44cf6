// UTF-8 <-> UTF-16 conversion shared by strings, the encoding classes and the
// scripting backend. Malformed input becomes U+FFFD; nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Kelto
{
// Code units that the UTF-8 text becomes; `out` may be null to count only.
size_t UTF8ToUTF16(std::string_view text, char16_t* out);
// Bytes that the UTF-16 text becomes; `out` may be null to count only.
size_t UTF16ToUTF8(std::u16string_view text, char* out);
std::string ToUTF8(std::u16string_view text);
}  // namespace Kelto
