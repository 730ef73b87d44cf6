/*
 * Parses the header that opens a web-stream archive from whatever prefix has arrived.
 * ParseStreamHeader moves one cursor through two bounded readers and answers need-more when either
 * runs out. No position survives between calls, so a caller repeats the parse from the first byte
 * with a longer prefix, and the fields count only once header.parsed is true.
 */
#include "Runtime/WebStream/LudraWebStreamHeader.h"

#include <cstring>

bool ReadStreamString(const uint8_t*& cursor, const uint8_t* end, std::string& text)
{
    const void* nul = cursor < end ? std::memchr(cursor, 0, size_t(end - cursor)) : nullptr;
    if (nul == nullptr)
        return false;
    const uint8_t* stop = static_cast<const uint8_t*>(nul);
    text.assign(reinterpret_cast<const char*>(cursor), size_t(stop - cursor));
    cursor = stop + 1;
    return true;
}

bool ReadStreamU32(const uint8_t*& cursor, const uint8_t* end, uint32_t& value)
{
    if (end - cursor < 4)
        return false;
    // The casts precede the shifts because a byte of 0x80 or more, promoted to int, would overflow
    // when shifted by 24. Bytes 00 02 00 00 give 131072.
    value = uint32_t(cursor[0]) << 24 | uint32_t(cursor[1]) << 16 | uint32_t(cursor[2]) << 8 | uint32_t(cursor[3]);
    cursor += 4;
    return true;
}

int ParseStreamHeader(LudraWebStreamHeader& header, const uint8_t* begin, const uint8_t* end)
{
    header.parsed = false;
    const uint8_t* cursor = begin;
    std::string signature;
    if (!ReadStreamString(cursor, end, signature))
        return kStreamHeaderNeedMore;
    if (signature != "LudraWeb" && signature != "LudraRaw")
        return kStreamHeaderInvalid;
    header.compressed = signature == "LudraWeb";
    if (!ReadStreamU32(cursor, end, header.streamVersion) || !ReadStreamString(cursor, end, header.firstText) ||
        !ReadStreamString(cursor, end, header.secondText) || !ReadStreamU32(cursor, end, header.storedValue) ||
        !ReadStreamU32(cursor, end, header.headerSize))
        return kStreamHeaderNeedMore;
    if (header.headerSize > size_t(end - begin))
        return kStreamHeaderNeedMore;
    uint32_t levelCount = 0;
    if (!ReadStreamU32(cursor, end, header.levelsBeforeStreaming) || !ReadStreamU32(cursor, end, levelCount))
        return kStreamHeaderNeedMore;
    // A larger number could never be reached by counting completed levels.
    if (header.levelsBeforeStreaming > levelCount)
        return kStreamHeaderInvalid;
    // A count the bytes at hand cannot hold would be missing values anyway;
    // answering before sizing the table keeps a hostile count from reserving.
    if (uint64_t(levelCount) * 8 > uint64_t(end - cursor))
        return kStreamHeaderNeedMore;
    // The check above covers eight bytes per level, so the reads below cannot run out and their
    // results are ignored.
    header.levels.resize(levelCount);
    for (auto& level : header.levels)
    {
        ReadStreamU32(cursor, end, level.first);
        ReadStreamU32(cursor, end, level.second);
    }
    // Reset first, since version 1 carries no size and must not keep one from a reused struct.
    header.completeFileSize = 0;
    if (header.streamVersion >= 2)
    {
        if (!ReadStreamU32(cursor, end, header.completeFileSize))
            return kStreamHeaderNeedMore;
        uint32_t reserved = 0;
        if (header.streamVersion >= 3 && !ReadStreamU32(cursor, end, reserved))
            return kStreamHeaderNeedMore;
    }
    header.parsed = true;
    return kStreamHeaderComplete;
}
