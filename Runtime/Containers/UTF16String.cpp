/*
 * Holds UTF-16 text that is either owned, as a converted or copied buffer, or borrowed from the
 * caller, with owns telling Release whether to free it.
 */
#include "Runtime/Containers/UTF16String.h"

#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"

UTF16String::UTF16String(const UTF16String& other)
{
    *this = other;
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    // Release would clear the source's text and length if it were this object.
    if (this == &other)
        return *this;
    Release();
    if (other.length == 0)
        return *this;
    // The copy owns its buffer even when the source only borrows.
    UTF16* buffer =
        static_cast<UTF16*>(malloc_internal(static_cast<size_t>(other.length) * sizeof(UTF16), 16, kMemUTF16String, 0, "", 0));
    std::memcpy(buffer, other.text, static_cast<size_t>(other.length) * sizeof(UTF16));
    text = buffer;
    length = other.length;
    owns = true;
    return *this;
}

UTF16String::~UTF16String()
{
    Release();
}

void UTF16String::InitFromCharPointer(const char* utf8)
{
    Release();
    const size_t bytes = utf8 != nullptr ? std::strlen(utf8) : 0;
    if (bytes == 0)
        return;
    // One unit per input byte is always enough; the allocation is two bytes per byte.
    UTF16* buffer = static_cast<UTF16*>(malloc_internal(bytes * 2, 16, kMemUTF16String, 0, "", 0));
    int units = 0;
    ConvertUTF8toUTF16(utf8, static_cast<int>(bytes), buffer, units);
    // Ownership is recorded even if no unit was written, so Release still frees the buffer.
    text = buffer;
    length = units;
    owns = true;
}

void UTF16String::BorrowString(const UTF16* characters, int count)
{
    Release();
    if (characters == nullptr || count <= 0)
        return;
    // The caller's characters are not copied, so they must stay alive for as long as this object
    // points at them.
    text = characters;
    length = count;
    owns = false;
}

void UTF16String::Release()
{
    if (owns && text != nullptr)
        free_alloc_internal(const_cast<UTF16*>(text), kMemUTF16String);
    text = nullptr;
    length = 0;
    owns = false;
}
