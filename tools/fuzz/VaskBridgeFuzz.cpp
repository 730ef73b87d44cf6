// Reads arbitrary bytes as a C text the game's scripts hand the account
// bridge: the text read is valid UTF-8 (4 KiB of input at most, so at most
// three times that with replacements), the input itself when that was valid
// and within the bound, and reading it again changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/VaskSDK/VaskUtil.h"

namespace
{
// Well-formed UTF-8: no overlong forms, surrogates or values past U+10FFFF.
bool ValidUtf8(const std::string& text)
{
    for (size_t at = 0; at < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
        if (length == 0 || at + length > text.size())
            return false;
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t i = 1; i < length; ++i)
        {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string read = vask::VaskUtil::cStr2NStr(text.c_str());
    if (!ValidUtf8(read) || read.size() > 3 * vask::VaskUtil::kMaxTextBytes)
        __builtin_trap();
    if (read.size() <= vask::VaskUtil::kMaxTextBytes && vask::VaskUtil::cStr2NStr(read.c_str()) != read)
        __builtin_trap();
    const std::string plain = text.substr(0, text.find('\0'));
    if (ValidUtf8(plain) && plain.size() <= vask::VaskUtil::kMaxTextBytes && read != plain)
        __builtin_trap();
    return 0;
}
