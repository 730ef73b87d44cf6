// Feeds arbitrary bytes to the web-stream reader as a download would: the
// first byte chooses the run length, the rest arrives in runs of it. The
// decoded payload is limited to 1 MiB so that a run stays short; whatever the
// reader accepts must lie inside what it decoded.
#include <cstdint>
#include <cstring>

#include "Runtime/WebStream/WebStreamReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = size_t(data[0]) * 97 + 1;
    WebStreamReader reader(0, 1u << 20);
    for (size_t at = 1; at < size; at += piece)
        reader.Feed(data + at, std::min(piece, size - at));
    reader.Finish();
    reader.GetLevelsComplete();
    reader.IsReady();
    volatile uint8_t sink = 0;
    for (size_t i = 0; i < reader.GetEntries().size(); ++i)
    {
        const WebStreamEntry& entry = reader.GetEntries()[i];
        if (const uint8_t* bytes = reader.GetEntryBytes(i); bytes != nullptr && entry.end > entry.start)
            sink = sink ^ bytes[0] ^ bytes[entry.end - entry.start - 1];
    }
    return 0;
}
