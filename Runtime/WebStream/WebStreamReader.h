// Reads a web-stream archive from the runs of bytes of a download, in order:
// cuts them into 128 KiB buffers, parses the header from the first, decodes
// the payload (stored, or LZMA through liblzma's raw LZMA1 decoder) into
// memory and reads the directory of contained files. It decodes on the
// feeding thread: LudraWebStream drives it from its decompression thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/WebStream/LudraWebStreamHeader.h"

struct WebStreamEntry
{
    std::string name;  // normalised, relative, inside the stream's folder
    uint32_t start = 0;
    uint32_t end = 0;
};

// Times the shared 8 MiB LZMA dictionary was lent to a decoder.
int GetLzmaSharedDictionaryLends();

class WebStreamReader
{
public:
    static constexpr size_t kBufferSize = 0x20000;
    // Decoded payloads are held in memory: a larger announced size is refused.
    static constexpr uint32_t kDefaultPayloadLimit = 512u << 20;

    explicit WebStreamReader(uint32_t expectedCRC = 0, uint32_t payloadLimit = kDefaultPayloadLimit);
    ~WebStreamReader();
    WebStreamReader(const WebStreamReader&) = delete;
    WebStreamReader& operator=(const WebStreamReader&) = delete;

    // One newly arrived run of bytes; false once the stream has failed.
    bool Feed(const void* bytes, size_t length);
    // The download is complete: decodes the last buffer and checks the length,
    // the directory and the CRC. False when the stream failed.
    bool Finish();

    bool IsFailed() const { return m_Failed; }
    bool IsFinished() const { return m_Finished; }
    const std::string& GetError() const { return m_Error; }
    const LudraWebStreamHeader& GetHeader() const { return m_Header; }
    bool IsHeaderConsumed() const { return m_HeaderConsumed; }
    uint64_t GetProcessedBytes() const { return m_Processed; }
    uint32_t GetTotalSize() const { return m_Total; }

    // Leading levels whose end the decoded bytes have reached, in table order.
    int GetLevelsComplete() const;
    // Enough levels are complete; a stream without levels is ready once
    // finished, since no level can ever complete it.
    bool IsReady() const;

    const std::vector<WebStreamEntry>& GetEntries() const { return m_Entries; }
    bool IsDirectoryParsed() const { return m_DirectoryParsed; }
    // The entry's bytes once all of them are decoded, else null. The payload
    // is reserved whole when its size is known and never moves or shrinks
    // afterwards (not even on failure), so the bytes stay valid for the
    // reader's life.
    const uint8_t* GetEntryBytes(size_t index) const;

private:
    void ProcessBuffer(const uint8_t* bytes, size_t length);
    void FeedPayload(const uint8_t* bytes, size_t length);
    bool StartDecoder(const uint8_t* bytes, size_t length);
    void Decode(const uint8_t* bytes, size_t length);
    void Append(const uint8_t* bytes, size_t length);
    bool ParseDirectory(bool& complete);
    void Fail(const std::string& error);

    LudraWebStreamHeader m_Header;
    dynamic_array<uint8_t> m_Buffer{kMemFile};
    dynamic_array<uint8_t> m_Payload{kMemFile};
    std::vector<WebStreamEntry> m_Entries;
    std::string m_Error;
    void* m_Decoder = nullptr;  // lzma_stream
    uint64_t m_Processed = 0;
    uint32_t m_Total = 0;
    uint32_t m_ExpectedCRC;
    uint32_t m_PayloadLimit;
    bool m_HeaderConsumed = false;
    bool m_PayloadStarted = false;
    bool m_DecoderEnded = false;
    bool m_DirectoryParsed = false;
    bool m_Failed = false;
    bool m_Finished = false;
};
