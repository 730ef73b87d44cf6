/*
 * Converts texts between the C side and strings, and passes messages to the script side. Incoming
 * text is checked character by character, so later code gets valid UTF-8; outgoing text is a
 * malloc copy owned by the receiver. Messages go to the test sink if one is set, otherwise to the
 * engine.
 */
#include "Classes/VaskSDK/VaskUtil.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Export/Web/WebScripting.h"

namespace vask
{
namespace
{
VaskUtil::MessageSink& Sink()
{
    static VaskUtil::MessageSink sink;
    return sink;
}

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 character at the start, 0 when none.
size_t CharacterLength(const unsigned char* p, size_t available)
{
    const unsigned char lead = p[0];
    size_t length = 0;
    unsigned minimum = 0;
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only begin overlong forms, and leads above F4 only codes past U+10FFFF, so
    // neither range is accepted.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, minimum = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, minimum = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, minimum = 0x10000;
    else
        return 0;
    if (length > available)
        return 0;
    // The mask keeps the lead's payload bits: 0x0F for length 3. For "天" (E5 A4 A9) the code grows
    // from 5 to 0x164 to 0x5929.
    unsigned code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
    {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 AF decodes to 0x2F, below 0x800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}
}  // namespace

std::string VaskUtil::cStr2NStr(const char* text)
{
    std::string out;
    if (text == nullptr)
        return out;
    const size_t size = strnlen(text, kMaxTextBytes);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t at = 0; at < size;)
    {
        const size_t length = CharacterLength(bytes + at, size - at);
        if (length == 0)
        {
            // A character the bound cuts is left out, not replaced.
            const unsigned char lead = bytes[at];
            const size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            // Only a full read can have cut a character. The second check may look past the limit,
            // but it stops at the first byte that is no continuation, so it does not pass the
            // terminator.
            if (size == kMaxTextBytes && text[size] != '\0' && lead >= 0xC2 && lead <= 0xF4 && wanted > size - at &&
                CharacterLength(reinterpret_cast<const unsigned char*>(text) + at, wanted) != 0)
                break;
            out += kReplacement;
            // One byte only, so that a valid character right after a bad byte is still found.
            ++at;
            continue;
        }
        out.append(text + at, length);
        at += length;
    }
    return out;
}

char* VaskUtil::makeCStrCopy(const char* text)
{
    if (text == nullptr)
        return nullptr;
    // The terminator is counted: "bob" takes four bytes.
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    // Null also comes back when malloc fails.
    if (copy != nullptr)
        std::memcpy(copy, text, size);
    return copy;
}

char* VaskUtil::nStr2CStr(const std::string& text)
{
    return makeCStrCopy(text.c_str());
}

void VaskUtil::sendMessage2Ludra1(const char* objectName, const char* methodName, const char* message)
{
    // An empty function tests false, which is the normal case outside tests.
    if (Sink())
        Sink()(objectName, methodName, message);
    else
        LudraSendMessage(objectName, methodName, message);
}

void VaskUtil::sendMessage2Ludra2(const std::string& objectName, const std::string& methodName,
                                  const std::string& message)
{
    // The queue copies the texts: the strings' own buffers serve for the call.
    sendMessage2Ludra1(objectName.c_str(), methodName.c_str(), message.c_str());
}

void VaskUtil::SetMessageSinkForTesting(MessageSink sink)
{
    Sink() = std::move(sink);
}
}  // namespace vask
