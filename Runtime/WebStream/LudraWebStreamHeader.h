// The header of a web-stream archive (big-endian u32 fields and NUL-ended
// texts) and its parser, which runs on a growing prefix of a download.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct LudraWebStreamHeader
{
    uint32_t streamVersion = 0;
    std::string firstText;
    std::string secondText;
    uint32_t storedValue = 0;
    uint32_t headerSize = 0;
    uint32_t completeFileSize = 0;
    uint32_t levelsBeforeStreaming = 0;
    // Per level: a value kept unread, and the level's end in the payload.
    std::vector<std::pair<uint32_t, uint32_t>> levels;
    bool parsed = false;
    bool compressed = false;
};

enum
{
    kStreamHeaderComplete = 0,
    kStreamHeaderNeedMore = 1,
    kStreamHeaderInvalid = 2
};

// 0 complete, 1 more bytes needed, 2 no web stream or an invalid header.
int ParseStreamHeader(LudraWebStreamHeader& header, const uint8_t* begin, const uint8_t* end);

// Cursor helpers; each advances the cursor only on success.
bool ReadStreamString(const uint8_t*& cursor, const uint8_t* end, std::string& text);
bool ReadStreamU32(const uint8_t*& cursor, const uint8_t* end, uint32_t& value);
