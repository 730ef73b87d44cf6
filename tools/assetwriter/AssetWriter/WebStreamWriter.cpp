/*
 * Packs a list of files into one byte vector: a big-endian header, then the payload as it is or
 * LZMA-coded. WriteWebStream checks the options, has BuildWebStreamPayload lay out directory and
 * file bytes, works out where each level ends in that layout, and passes it through Compress if
 * asked. The header comes after these, since it records sizes known only then. A failing step
 * returns false with a message in the error string, which WriteWebStream keeps in the result.
 */
#include "tools/assetwriter/AssetWriter/WebStreamWriter.h"

#include <lzma.h>

#include <cstring>
#include <limits>

#include "Runtime/Utilities/CRC.h"

namespace
{
void PutU32BE(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value >> 24));
    out.push_back(uint8_t(value >> 16));
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void PutText(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// PutText ends a text with a NUL, so one inside it would make a reader stop early and take the
// rest for the next fields.
bool WholeText(const std::string& text)
{
    return text.find('\0') == std::string::npos;
}

// The raw LZMA1 coding of the payload; its header is written by the caller,
// since the ".lzma" container would store the size as unknown.
bool Compress(const std::vector<uint8_t>& payload, const WebStreamOptions& options, std::vector<uint8_t>& properties,
              std::vector<uint8_t>& coded, std::string& error)
{
    lzma_options_lzma lzma{};
    // The preset fills the whole struct, so the caller's values must be set after it. A nonzero
    // return means failure.
    if (lzma_lzma_preset(&lzma, 6) != 0)
    {
        error = "the LZMA preset is not available";
        return false;
    }
    lzma.dict_size = options.dictionarySize;
    lzma.lc = options.literalContextBits;
    lzma.lp = options.literalPositionBits;
    lzma.pb = options.positionBits;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &lzma}, {LZMA_VLI_UNKNOWN, nullptr}};

    uint32_t size = 0;
    properties.assign(5, 0);
    if (lzma_properties_size(&size, &filters[0]) != LZMA_OK || size != 5 ||
        lzma_properties_encode(&filters[0], properties.data()) != LZMA_OK)
    {
        error = "the LZMA properties cannot be encoded";
        return false;
    }

    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK)
    {
        error = "the LZMA encoder does not take these parameters";
        return false;
    }
    coded.assign(payload.size() + payload.size() / 2 + 4096, 0);
    stream.next_in = payload.data();
    stream.avail_in = payload.size();
    stream.next_out = coded.data();
    stream.avail_out = coded.size();
    lzma_ret status = LZMA_OK;
    while (status == LZMA_OK)
    {
        // Doubling may move the buffer, so next_out is set anew, just past the bytes already
        // written: 8192 full bytes grow to 16384 and writing goes on at 8192.
        if (stream.avail_out == 0)
        {
            const size_t used = coded.size();
            coded.resize(used * 2);
            stream.next_out = coded.data() + used;
            stream.avail_out = coded.size() - used;
        }
        // LZMA_FINISH from the first call on, as the whole payload is already the input; the
        // status stays LZMA_OK until the stream ends or fails.
        status = lzma_code(&stream, LZMA_FINISH);
    }
    coded.resize(stream.total_out);
    // Released before the status is looked at, so that both outcomes free the encoder.
    lzma_end(&stream);
    if (status != LZMA_STREAM_END)
    {
        error = "the LZMA encoder failed";
        return false;
    }
    return true;
}
}  // namespace

bool BuildWebStreamPayload(const std::vector<WebStreamFile>& files, std::vector<uint8_t>& payload, std::string& error)
{
    // Offsets count from the payload's start, so the directory's size must be known before the
    // first entry is written. Files "a" of 3 bytes and "bc" of 5 give 4 + 10 + 11 = 25: their
    // offsets are 25 and 28, and the payload has 33 bytes.
    uint64_t directory = 4;
    for (const WebStreamFile& file : files)
    {
        if (file.name.empty() || !WholeText(file.name))
        {
            error = "a file of a web stream needs a whole name";
            return false;
        }
        directory += file.name.size() + 1 + 8;
    }
    // Summed in 64 bits and checked before anything is narrowed. Once the total fits, so do the
    // offsets, the sizes and the file count, as an entry takes at least 10 bytes.
    uint64_t total = directory;
    for (const WebStreamFile& file : files)
        total += file.bytes.size();
    if (total > std::numeric_limits<uint32_t>::max())
    {
        error = "the files of a web stream must fit 32-bit offsets";
        return false;
    }
    payload.clear();
    payload.reserve(size_t(total));
    PutU32BE(payload, uint32_t(files.size()));
    uint64_t offset = directory;
    for (const WebStreamFile& file : files)
    {
        PutText(payload, file.name);
        PutU32BE(payload, uint32_t(offset));
        PutU32BE(payload, uint32_t(file.bytes.size()));
        offset += file.bytes.size();
    }
    for (const WebStreamFile& file : files)
        payload.insert(payload.end(), file.bytes.begin(), file.bytes.end());
    return true;
}

bool WriteWebStream(const std::vector<WebStreamFile>& files, const WebStreamOptions& options, WebStreamResult& result)
{
    result = WebStreamResult();
    std::string& error = result.error;
    if (options.streamVersion < 1 || options.streamVersion > 3)
    {
        error = "a web stream's version is 1, 2 or 3";
        return false;
    }
    if (!WholeText(options.firstText) || !WholeText(options.secondText))
    {
        error = "the header texts of a web stream cannot hold a NUL";
        return false;
    }
    if (options.compressed &&
        (options.dictionarySize < LZMA_DICT_SIZE_MIN || options.dictionarySize > (1u << 30) ||
         options.literalContextBits + options.literalPositionBits > LZMA_LCLP_MAX || options.positionBits > LZMA_PB_MAX))
    {
        error = "LZMA parameters out of range (dictionary 4 KiB to 1 GiB, lc + lp at most 4, pb at most 4)";
        return false;
    }
    std::vector<uint32_t> levels = options.levelFiles;
    if (levels.empty())
        levels.push_back(uint32_t(files.size()));
    uint64_t leveled = 0;
    for (uint32_t count : levels)
        leveled += count;
    // This equality also keeps the index into files in range where the level ends are added up.
    if (leveled != files.size())
    {
        error = "the levels of a web stream must hold every file once";
        return false;
    }
    if (options.levelsBeforeStreaming > levels.size())
    {
        error = "a web stream cannot wait for more levels than it has";
        return false;
    }

    std::vector<uint8_t> payload;
    if (!BuildWebStreamPayload(files, payload, error))
        return false;

    // A level ends where its last file ends in the decompressed payload.
    std::vector<uint32_t> levelEnds;
    {
        size_t file = 0;
        // Taking the files' bytes off the payload leaves the directory's size. For a directory of
        // 25 bytes and files of 3 and 5 in a level each, the ends are 28 and 33; a level of no
        // files repeats the end before it.
        uint64_t end = payload.size();
        for (const WebStreamFile& f : files)
            end -= f.bytes.size();
        for (uint32_t count : levels)
        {
            for (uint32_t i = 0; i < count; ++i, ++file)
                end += files[file].bytes.size();
            levelEnds.push_back(uint32_t(end));
        }
    }

    std::vector<uint8_t> body;
    if (options.compressed)
    {
        std::vector<uint8_t> properties;
        std::vector<uint8_t> coded;
        if (!Compress(payload, options, properties, coded, error))
            return false;
        body = properties;
        // The LZMA header wants its size lowest byte first, unlike the big-endian words elsewhere:
        // 300 becomes 2C 01 and six zeros.
        const uint64_t size = payload.size();
        for (int i = 0; i < 8; ++i)
            body.push_back(uint8_t(size >> (8 * i)));
        body.insert(body.end(), coded.begin(), coded.end());
    }
    else
        body = payload;

    std::vector<uint8_t> header;
    PutText(header, options.compressed ? "LudraWeb" : "LudraRaw");
    PutU32BE(header, options.streamVersion);
    PutText(header, options.firstText);
    PutText(header, options.secondText);
    PutU32BE(header, options.storedValue);
    // The zero holds the place until the header's length is known. With the default options and
    // one level, the word lies at 25 and receives 53.
    const size_t headerSizeAt = header.size();
    PutU32BE(header, 0);
    PutU32BE(header, options.levelsBeforeStreaming);
    PutU32BE(header, uint32_t(levelEnds.size()));
    for (uint32_t end : levelEnds)
    {
        // The first value of a level is not consulted by readers.
        PutU32BE(header, end);
        PutU32BE(header, end);
    }
    size_t completeSizeAt = 0;
    if (options.streamVersion >= 2)
    {
        completeSizeAt = header.size();
        PutU32BE(header, 0);
    }
    if (options.streamVersion >= 3)
        PutU32BE(header, 0);

    // The header has its final length here, since the patches below overwrite words and add none.
    const uint64_t complete = uint64_t(header.size()) + body.size();
    if (complete > std::numeric_limits<uint32_t>::max())
    {
        error = "a web stream must fit a 32-bit file size";
        return false;
    }
    const auto patch = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> word;
        PutU32BE(word, value);
        std::memcpy(header.data() + at, word.data(), 4);
    };
    patch(headerSizeAt, uint32_t(header.size()));
    if (options.streamVersion >= 2)
        patch(completeSizeAt, uint32_t(complete));

    // Fed with the uncompressed file bytes alone, so neither the names nor the compression change
    // it.
    uint32_t crc = CRCBegin();
    for (const WebStreamFile& file : files)
        crc = CRCFeed(crc, file.bytes.data(), file.bytes.size());
    result.expectedCRC = CRCDone(crc);
    result.headerSize = uint32_t(header.size());
    result.bytes = std::move(header);
    result.bytes.insert(result.bytes.end(), body.begin(), body.end());
    return true;
}
