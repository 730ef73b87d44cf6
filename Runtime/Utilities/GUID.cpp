/*
 * Makes random version-4 UUIDs from the kernel's random source and writes GUIDs as text.
 * CreatePlatformUUID draws its bytes through FillRandom, which turns to /dev/urandom when
 * getrandom fails, then sets the fixed bits; LudraGUID::Init copies the result into the four
 * words.
 */
#include "Runtime/Utilities/GUID.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool ReadUrandom(uint8_t* bytes, size_t count)
{
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < count)
    {
        const ssize_t n = ::read(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file or a real error leaves done short of count, which the return value reports.
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return done == count;
}

bool FillRandom(uint8_t* bytes, size_t count)
{
    size_t done = 0;
    while (done < count)
    {
        const ssize_t n = ::getrandom(bytes + done, count - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // The fallback fills the buffer again from its start, replacing bytes already drawn.
        if (n <= 0)
            return ReadUrandom(bytes, count);
        done += static_cast<size_t>(n);
    }
    return true;
}
}

bool CreatePlatformUUID(uint8_t bytes[16])
{
    if (!FillRandom(bytes, 16))
        return false;
    // Only the high bits change: 0xAB in byte 6 becomes 0x4B, 0xFF in byte 8 becomes 0xBF. These
    // set bits also keep a new GUID from being all zero.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return true;
}

void LudraGUID::Init()
{
    uint8_t bytes[16];
    if (!CreatePlatformUUID(bytes))
    {
        // Leave "no GUID" rather than a predictable one.
        ErrorString("Failed to create a GUID: no system random source");
        std::memset(data, 0, sizeof(data));
        return;
    }
    std::memcpy(data, bytes, sizeof(data));
}

void GUIDToString(const LudraGUID& guid, char* out32)
{
    static const char kHexDigits[] = "0123456789abcdef";
    for (int word = 0; word < 4; ++word)
    {
        uint32_t value = guid.data[word];
        for (int i = 0; i < 8; ++i)
        {
            // Taking the low digit first turns the word 0x1A into "a1000000".
            out32[word * 8 + i] = kHexDigits[value & 0xF];
            value >>= 4;
        }
    }
}

LudraStr GUIDToString(const LudraGUID& guid)
{
    LudraStr result(32, '\0');
    GUIDToString(guid, result.data());
    return result;
}
