#include "Runtime/Utilities/CopyPaste.h"

#include "Runtime/Threads/Mutex.h"

namespace
{
// The GUI and script threads may both touch the buffer.
Mutex& CopyBufferMutex()
{
    static Mutex mutex;
    return mutex;
}

LudraStr& CopyBuffer()
{
    static LudraStr buffer;
    return buffer;
}
}

LudraStr GetCopyBuffer()
{
    Mutex::AutoLock lock(CopyBufferMutex());
    return CopyBuffer();
}

void SetCopyBuffer(const LudraStr& text)
{
    Mutex::AutoLock lock(CopyBufferMutex());
    CopyBuffer() = text;
}
