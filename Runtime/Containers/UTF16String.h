// UTF-16 text that owns its buffer or borrows the characters of a script
// string (which must then outlive it).
#pragma once

#include "Runtime/Utilities/UTF8.h"

class UTF16String
{
public:
    UTF16String() = default;
    explicit UTF16String(const char* utf8) { InitFromCharPointer(utf8); }
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    // Replaces the value with the UTF-8 text converted; an illegal text leaves
    // length 0 with the buffer still owned.
    void InitFromCharPointer(const char* utf8);

    // Views a script string's characters without copying; null or empty gives
    // the empty value.
    void BorrowString(const UTF16* characters, int length);

    const UTF16* text = nullptr;
    int length = 0;
    bool owns = false;

private:
    void Release();
};
