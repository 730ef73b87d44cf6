/*
 * Turns the bytes of one archive into a payload in memory and a directory of the files within it.
 * Feed gathers bytes into full buffers; ProcessBuffer parses the header out of the first and
 * passes the rest to FeedPayload, which appends stored bytes directly or sends compressed ones
 * through an LZMA decoder. Append retries the directory until it is whole, and Finish handles the
 * last partial buffer before it checks length, directory and CRC. The first failure is final. A
 * reader takes no lock for its own members; only the dictionary shared between readers has one.
 */
#include "Runtime/WebStream/WebStreamReader.h"

#include <lzma.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/CRC.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
// One 8 MiB dictionary is shared by the streams decoded one after another:
// lent to the decoder that asks for exactly that size while it is free, kept
// when given back. Any other request is an ordinary allocation.
constexpr size_t kSharedDictionarySize = 8388608;
Mutex gLzmaSharedMutex;
void* gLzmaSharedBuffer = nullptr;
bool gLzmaSharedInUse = false;
int gLzmaSharedLends = 0;

void* LzmaSharedAlloc(void*, size_t count, size_t size)
{
    // The division finds a match without multiplying first, which could wrap. It rounds down, so
    // the product is checked as well: for a count of 3 it gives 2796202, whose product 8388606 is
    // not the shared size.
    if (count != 0 && size == kSharedDictionarySize / count && count * size == kSharedDictionarySize)
    {
        Mutex::AutoLock lock(gLzmaSharedMutex);
        if (!gLzmaSharedInUse)
        {
            if (gLzmaSharedBuffer == nullptr)
                gLzmaSharedBuffer = std::malloc(kSharedDictionarySize);
            if (gLzmaSharedBuffer != nullptr)
            {
                gLzmaSharedInUse = true;
                ++gLzmaSharedLends;
                return gLzmaSharedBuffer;
            }
        }
    }
    // Reached also when the shared buffer is lent out or could not be allocated, so a second
    // decoder simply gets memory of its own. A product that would wrap is answered with null.
    return count != 0 && size > SIZE_MAX / count ? nullptr : std::malloc(count * size);
}

void LzmaSharedFree(void*, void* pointer)
{
    {
        Mutex::AutoLock lock(gLzmaSharedMutex);
        // The shared buffer is recognised by address and only marked free, which saves the next
        // decoder an allocation. The null test matters while no shared buffer exists, when both
        // pointers would be equal.
        if (pointer != nullptr && pointer == gLzmaSharedBuffer)
        {
            gLzmaSharedInUse = false;
            return;
        }
    }
    std::free(pointer);
}

const lzma_allocator gLzmaSharedAllocator = {&LzmaSharedAlloc, &LzmaSharedFree, nullptr};

void CleanupLZMASharedBuffer()
{
    Mutex::AutoLock lock(gLzmaSharedMutex);
    // A buffer still lent to a decoder is left alone, as freeing it would pull the dictionary from
    // under that decoder.
    if (!gLzmaSharedInUse)
    {
        std::free(gLzmaSharedBuffer);
        gLzmaSharedBuffer = nullptr;
    }
}

RegisterRuntimeInitializeAndCleanup gLzmaSharedCleanup(nullptr, &CleanupLZMASharedBuffer, 0);

// Five bytes of LZMA properties followed by an eight-byte size.
constexpr size_t kLzmaHeaderSize = 13;
constexpr size_t kDecodeStep = 0x40000;
// Smallest directory entry: an empty name's NUL, offset and size.
constexpr uint32_t kMinimumEntrySize = 9;
}  // namespace

WebStreamReader::WebStreamReader(uint32_t expectedCRC, uint32_t payloadLimit)
    : m_ExpectedCRC(expectedCRC), m_PayloadLimit(payloadLimit)
{
    // Feed never lets the buffer grow past this size, so its insertions do not reallocate.
    m_Buffer.reserve(kBufferSize);
}

WebStreamReader::~WebStreamReader()
{
    if (m_Decoder != nullptr)
    {
        // lzma_end hands the decoder's memory back through the allocator and needs the lzma_stream
        // intact, so it comes before the delete.
        lzma_end(static_cast<lzma_stream*>(m_Decoder));
        delete static_cast<lzma_stream*>(m_Decoder);
    }
}

void WebStreamReader::Fail(const std::string& error)
{
    // Later errors are often consequences of the first, so the first text is kept.
    if (m_Failed)
        return;
    m_Failed = true;
    m_Error = error;
    // The payload stays: files published from it point into it.
}

bool WebStreamReader::Feed(const void* bytes, size_t length)
{
    const uint8_t* cursor = static_cast<const uint8_t*>(bytes);
    while (length > 0 && !m_Failed && !m_Finished)
    {
        // Takes no more than the free space. With 1000 bytes free, a run of 3000 completes the
        // buffer, has it decoded and starts the next one with the other 2000.
        const size_t count = std::min(kBufferSize - m_Buffer.size(), length);
        m_Buffer.insert(m_Buffer.end(), cursor, cursor + count);
        cursor += count;
        length -= count;
        // Only full buffers are decoded before the end of the download.
        if (m_Buffer.size() == kBufferSize)
        {
            ProcessBuffer(m_Buffer.data(), m_Buffer.size());
            m_Buffer.resize_uninitialized(0);
        }
    }
    return !m_Failed;
}

bool WebStreamReader::Finish()
{
    // A repeated call returns the first call's verdict without checking again.
    if (m_Finished)
        return !m_Failed;
    // An empty buffer is processed too while the header is still missing, so that an empty
    // download fails at the header. If the data ended exactly at a buffer's border, nothing is
    // left to do.
    if (!m_Failed && (!m_Buffer.empty() || !m_HeaderConsumed))
        ProcessBuffer(m_Buffer.data(), m_Buffer.size());
    m_Buffer.clear();
    m_Finished = true;
    if (m_Failed)
        return false;
    if (m_Processed != m_Total)
    {
        Fail("Bad file length.");
        return false;
    }
    bool complete = false;
    // Append accepts an unfinished directory because more bytes may follow. Here none will, so
    // incomplete is as bad as invalid; a payload of three bytes, too short even for the count,
    // ends here.
    if (!m_DirectoryParsed && (!ParseDirectory(complete) || !complete))
    {
        Fail("Invalid Ludra Web File (Can't read Directory).");
        return false;
    }
    // Zero means no check. The sum runs over the files' bytes in directory order and leaves out
    // the directory and any gaps. It relies on the length check above, which ensures that every
    // entry's range is present.
    if (m_ExpectedCRC != 0)
    {
        uint32_t crc = CRCBegin();
        for (const WebStreamEntry& entry : m_Entries)
            crc = CRCFeed(crc, m_Payload.data() + entry.start, entry.end - entry.start);
        crc = CRCDone(crc);
        if (crc != m_ExpectedCRC)
        {
            char text[128];
            std::snprintf(text, sizeof text,
                          "CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                          m_ExpectedCRC, crc);
            Fail(text);
            return false;
        }
    }
    return true;
}

void WebStreamReader::ProcessBuffer(const uint8_t* bytes, size_t length)
{
    if (!m_HeaderConsumed)
    {
        // The header must fit in the first buffer.
        if (ParseStreamHeader(m_Header, bytes, bytes + length) != kStreamHeaderComplete)
        {
            Fail("Invalid Ludra Web File (Can't parse header).");
            return;
        }
        if (!m_Header.compressed)
        {
            // A stored stream's total is the file's size less its header; a
            // smaller file size (every version-1 stream gives 0) would wrap.
            if (m_Header.completeFileSize < m_Header.headerSize)
            {
                Fail("Invalid Ludra Web File (Can't parse header).");
                return;
            }
            m_Total = m_Header.completeFileSize - m_Header.headerSize;
            if (m_Total > m_PayloadLimit)
            {
                Fail("Bad file length.");
                return;
            }
            // Append stores at most m_Total bytes, so after this reservation the payload is not
            // moved and pointers into it stay valid as it grows.
            m_Payload.reserve(m_Total);
        }
        m_HeaderConsumed = true;
        // The parser has already made sure that headerSize does not exceed the length. Payload
        // bytes that share the first buffer go on below.
        bytes += m_Header.headerSize;
        length -= m_Header.headerSize;
    }
    FeedPayload(bytes, length);
}

void WebStreamReader::FeedPayload(const uint8_t* bytes, size_t length)
{
    if (!m_Header.compressed)
    {
        m_PayloadStarted = true;
        // A stored payload past its announced size is refused piece by
        // piece; the end of the download then fails its length.
        if (m_Processed > m_Total)
        {
            char text[96];
            std::snprintf(text, sizeof text, "Processing more than expected, %d < %d", int(m_Processed), int(m_Total));
            ErrorString(text);
            return;
        }
        Append(bytes, length);
        return;
    }
    if (!m_PayloadStarted)
    {
        // The LZMA header must lie whole in the first payload piece, as it is not gathered across
        // buffers.
        if (!StartDecoder(bytes, length))
            return;
        bytes += kLzmaHeaderSize;
        length -= kLzmaHeaderSize;
    }
    Decode(bytes, length);
}

bool WebStreamReader::StartDecoder(const uint8_t* bytes, size_t length)
{
    char text[160];
    if (length < kLzmaHeaderSize)
    {
        std::snprintf(text, sizeof text, "Invalid Ludra Web File (LZMA header to short, got %d, needed %d).",
                      int(length), int(kLzmaHeaderSize));
        Fail(text);
        return false;
    }
    m_PayloadStarted = true;
    // Only the low half of the 64-bit size counts.
    m_Total = uint32_t(bytes[5]) | uint32_t(bytes[6]) << 8 | uint32_t(bytes[7]) << 16 | uint32_t(bytes[8]) << 24;
    // Checked before the reservation, since the size comes straight from the download.
    if (m_Total > m_PayloadLimit)
    {
        Fail("Bad file length.");
        return false;
    }
    m_Payload.reserve(m_Total);
    // The second element ends the filter list, as liblzma requires.
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_ret result = lzma_properties_decode(&filters[0], nullptr, bytes, 5);
    if (result == LZMA_OK)
    {
        // The window never needs to be larger than the stream it decodes, so
        // a hostile dictionary size cannot make the decoder reserve more.
        lzma_options_lzma* options = static_cast<lzma_options_lzma*>(filters[0].options);
        // A dictionary of 8 MiB shrinks to 1 MiB for a stream of that size; a stream of 100 bytes
        // still gets liblzma's minimum.
        options->dict_size = std::max<uint32_t>(LZMA_DICT_SIZE_MIN, std::min(options->dict_size, m_Total));
        lzma_stream* stream = new lzma_stream;
        *stream = LZMA_STREAM_INIT;
        // Set before the decoder is created, so that its allocations and their later release go
        // through the same pair of functions.
        stream->allocator = &gLzmaSharedAllocator;
        result = lzma_raw_decoder(stream, filters);
        if (result == LZMA_OK)
            m_Decoder = stream;
        else
            delete stream;
    }
    // liblzma allocated the options with malloc, because no allocator was passed, and the decoder
    // no longer needs them. After a failed decode the pointer is null, which free accepts.
    std::free(filters[0].options);
    if (m_Decoder == nullptr)
    {
        std::snprintf(text, sizeof text,
                      "Invalid Ludra Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)",
                      int(result), bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]);
        Fail(text);
        return false;
    }
    return true;
}

void WebStreamReader::Decode(const uint8_t* bytes, size_t length)
{
    lzma_stream* stream = static_cast<lzma_stream*>(m_Decoder);
    stream->next_in = bytes;
    stream->avail_in = length;
    uint8_t window[4096];
    // Decoding stops at the announced total: what follows it is ignored.
    while (!m_Failed && !m_DecoderEnded && stream->avail_in > 0 && m_Processed < m_Total)
    {
        // The window is the smaller limit, so a request is at most 4096 bytes. With 10,000 bytes
        // still due and each request filled, they are 4096, 4096 and 1808.
        const size_t request = std::min<uint64_t>(std::min(kDecodeStep, sizeof window), m_Total - m_Processed);
        stream->next_out = window;
        stream->avail_out = request;
        const lzma_ret result = lzma_code(stream, LZMA_RUN);
        const size_t produced = request - stream->avail_out;
        // LZMA_BUF_ERROR only says that no progress was possible with the bytes at hand, so it
        // does not fail the stream.
        if (result == LZMA_STREAM_END)
            m_DecoderEnded = true;
        else if (result != LZMA_OK && result != LZMA_BUF_ERROR)
        {
            Fail("Invalid Ludra Web File (Decompression Failure).");
            return;
        }
        // Without output the loop could turn without progress, so it ends for this piece.
        if (produced == 0)
            return;
        Append(window, produced);
    }
}

void WebStreamReader::Append(const uint8_t* bytes, size_t length)
{
    // Bytes past the total are counted (the length check refuses them) but
    // never stored.
    if (m_Processed < m_Total)
    {
        // With a total of 100 and pieces of 60, the second piece stores 40 bytes but raises
        // m_Processed to 120. FeedPayload refuses a third one, and Finish sees 120 against 100.
        const size_t kept = size_t(std::min<uint64_t>(length, m_Total - m_Processed));
        m_Payload.insert(m_Payload.end(), bytes, bytes + kept);
    }
    m_Processed += length;
    bool complete = false;
    if (!m_DirectoryParsed && !ParseDirectory(complete))
        Fail("Invalid Ludra Web File (Can't read Directory).");
}

// False for a directory that can never be valid; complete tells whether the
// bytes at hand held all of it.
bool WebStreamReader::ParseDirectory(bool& complete)
{
    // Each attempt starts over from the first byte, so entries of an earlier, unfinished one are
    // dropped.
    complete = false;
    m_Entries.clear();
    const uint8_t* begin = m_Payload.data();
    const uint8_t* end = begin + m_Payload.size();
    const uint8_t* cursor = begin;
    uint32_t count = 0;
    if (!ReadStreamU32(cursor, end, count))
        return true;
    // Bounds the count before any entry is read. A total of 100 leaves 96 bytes behind the count,
    // room for ten entries of nine bytes, so eleven are refused. The min keeps a total below 4
    // from wrapping.
    if (count > (m_Total - std::min<uint32_t>(m_Total, 4)) / kMinimumEntrySize)
        return false;
    uint64_t previousEnd = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string name;
        uint32_t offset = 0;
        uint32_t size = 0;
        if (!ReadStreamString(cursor, end, name) || !ReadStreamU32(cursor, end, offset) ||
            !ReadStreamU32(cursor, end, size))
        {
            m_Entries.clear();
            return true;
        }
        if (!IsContainedRelativePath(name))
            return false;
        WebStreamEntry entry;
        entry.name = FlattenRelativePathAndRemoveMountpoint(name, true).c_str();
        // Files lie behind the directory, ascending, disjoint, inside the payload.
        const uint64_t stop = uint64_t(offset) + size;
        // The sum is 64-bit: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and
        // pass. An entry may begin right where the previous one ends.
        if (entry.name.empty() || offset < previousEnd || stop > m_Total)
            return false;
        previousEnd = stop;
        // Offsets count from the start of the payload, directory included.
        entry.start = offset;
        entry.end = uint32_t(stop);
        m_Entries.push_back(entry);
    }
    // Entries ascend, so testing the first one covers the rest. A single entry named "a" makes a
    // directory of 4 + 2 + 8 = 14 bytes, and its file may start at 14 at the earliest.
    const uint64_t directoryEnd = uint64_t(cursor - begin);
    if (!m_Entries.empty() && m_Entries.front().start < directoryEnd)
        return false;
    m_DirectoryParsed = true;
    complete = true;
    return true;
}

int WebStreamReader::GetLevelsComplete() const
{
    if (m_Failed)
        return 0;
    int complete = 0;
    for (const auto& level : m_Header.levels)
    {
        // Counting stops at the first level not reached. With ends at 100, 250 and 900 and 300
        // bytes processed, two are complete.
        if (level.second > m_Processed)
            break;
        ++complete;
    }
    return complete;
}

bool WebStreamReader::IsReady() const
{
    if (m_Failed || !m_HeaderConsumed)
        return false;
    // Without a level table there is no earlier point to go by, so only a successful Finish makes
    // the stream ready. With a table and levelsBeforeStreaming of 0, it is ready as soon as the
    // header is consumed.
    if (m_Header.levels.empty())
        return m_Finished;
    return GetLevelsComplete() >= int(m_Header.levelsBeforeStreaming);
}

const uint8_t* WebStreamReader::GetEntryBytes(size_t index) const
{
    // An entry is known once the directory is read, often before its bytes arrive; null covers
    // that time, a bad index and a failed stream.
    if (m_Failed || index >= m_Entries.size() || m_Payload.size() < m_Entries[index].end)
        return nullptr;
    return m_Payload.data() + m_Entries[index].start;
}

int GetLzmaSharedDictionaryLends()
{
    Mutex::AutoLock lock(gLzmaSharedMutex);
    return gLzmaSharedLends;
}
