// Writes web-stream archives: the big-endian header, then the payload (a
// directory of the files and their bytes), stored ("LudraRaw") or as one LZMA
// stream ("LudraWeb") behind the classic 13-byte LZMA header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WebStreamFile
{
    std::string name;
    std::vector<uint8_t> bytes;
};

struct WebStreamOptions
{
    bool compressed = true;
    uint32_t streamVersion = 3;  // 1 to 3
    std::string firstText = "1";
    std::string secondText = "1.0.0";
    uint32_t storedValue = 0;
    // Files per level, in directory order; empty: one level of every file.
    std::vector<uint32_t> levelFiles;
    uint32_t levelsBeforeStreaming = 1;
    // LZMA parameters.
    uint32_t literalContextBits = 3;
    uint32_t literalPositionBits = 0;
    uint32_t positionBits = 2;
    uint32_t dictionarySize = 8u << 20;
};

struct WebStreamResult
{
    std::vector<uint8_t> bytes;
    uint32_t headerSize = 0;
    // The CRC-32 a reader is to expect: over the files' bytes in payload order.
    uint32_t expectedCRC = 0;
    std::string error;  // empty on success
};

// The decompressed payload: file count, then name, offset and size of each
// file, then the files' bytes in ascending offset order.
bool BuildWebStreamPayload(const std::vector<WebStreamFile>& files, std::vector<uint8_t>& payload, std::string& error);

bool WriteWebStream(const std::vector<WebStreamFile>& files, const WebStreamOptions& options, WebStreamResult& result);
