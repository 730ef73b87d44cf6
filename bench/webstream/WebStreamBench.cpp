// A 64 MiB web stream downloaded from 127.0.0.1 and decoded into memory
// files, against the fastest forms of the same work on one thread: the LZMA
// stream against liblzma's raw decoder into one buffer, the stored stream
// against memcpy of its bytes. Wall time: the server, the decompression
// thread and the kernel work on other threads.
//
// Bounds: at most 9 buffers of 128 KiB in flight per stream (the transfer
// pauses at that limit), a Content-Length reserves at most 8 MiB ahead. The
// decompression thread polls every 50 ms when no full buffer waits, so a
// stored stream, whose bytes arrive faster than they are copied, moves at
// most 9 buffers per poll (about 23 MB/s); an LZMA stream is bound by decoding.
// One run on the shared 8-core machine (load about 29): LZMA 276 MB/s against
// 396 MB/s for liblzma alone (0.70); stored 17.9 MB/s against 4.84 GB/s for
// memcpy (0.0037).
#include <benchmark/benchmark.h>

#include <lzma.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Runtime/WebStream/LudraWebStream.h"
#include "Runtime/WWW/WWW.h"
#include "Runtime/WWW/WWWConnection.h"
#include "Tests/tools/fakeservers/HttpServer/HttpTestServer.h"
#include "tools/assetwriter/AssetWriter/WebStreamWriter.h"

namespace
{
constexpr size_t kPayload = 64u << 20;

// Compressible but not trivial: 4 KiB blocks with a counter and a varying tail.
std::vector<uint8_t> BenchFile()
{
    std::vector<uint8_t> bytes(kPayload);
    uint32_t state = 12345;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if ((i & 4095) < 64)
        {
            state = state * 1664525u + 1013904223u;
            bytes[i] = uint8_t(state >> 24);
        }
        else
            bytes[i] = uint8_t("ludra web stream "[i % 17] + (i >> 12));
    }
    return bytes;
}

struct BenchArchive
{
    std::string bytes;
    uint32_t headerSize = 0;
};

const BenchArchive& Archive(bool compressed)
{
    static BenchArchive archives[2];
    BenchArchive& archive = archives[compressed ? 1 : 0];
    if (archive.bytes.empty())
    {
        WebStreamOptions options;
        options.compressed = compressed;
        WebStreamResult result;
        WriteWebStream({{"CAB-bench", BenchFile()}}, options, result);
        archive.bytes.assign(result.bytes.begin(), result.bytes.end());
        archive.headerSize = result.headerSize;
    }
    return archive;
}

void StartFiles()
{
    static const bool started = [] {
        FileSystem::Start();
        InstallWWWConnections();
        return true;
    }();
    (void)started;
}

void DownloadFromLoopback(benchmark::State& state, bool compressed)
{
    StartFiles();
    const std::string& body = Archive(compressed).bytes;
    httptest::HttpTestServer server([&](const httptest::Request&) {
        httptest::Reply reply;
        reply.body = body;
        reply.piece = 64 * 1024;
        return reply;
    });
    for (auto _ : state)
    {
        GetFileSystem().MountMemoryFileSystem();
        WWW* www = WWW::Create(server.URL("/bench"), nullptr, 0, {});
        while (!www->IsDone())
        {
            UpdateAllLudraWebStreams();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        LudraWebStream* stream = www->GetLudraWebStream();
        if (stream == nullptr || stream->IsFailed())
            state.SkipWithError("the download failed");
        benchmark::DoNotOptimize(stream);
        www->Release();
        while (GetRunningWWWConnectionCount() > 0)
            UpdateAllLudraWebStreams();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPayload));
}

void BM_LzmaStreamFromLoopback(benchmark::State& state)
{
    DownloadFromLoopback(state, true);
}

void BM_StoredStreamFromLoopback(benchmark::State& state)
{
    DownloadFromLoopback(state, false);
}

// liblzma's raw LZMA1 decoder over the whole payload into one buffer.
void BM_LzmaIntoOneBuffer(benchmark::State& state)
{
    const BenchArchive& archive = Archive(true);
    const uint8_t* payload = reinterpret_cast<const uint8_t*>(archive.bytes.data()) + archive.headerSize;
    const size_t length = archive.bytes.size() - archive.headerSize;
    std::vector<uint8_t> out(kPayload + 4096);
    for (auto _ : state)
    {
        lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
        if (lzma_properties_decode(&filters[0], nullptr, payload, 5) != LZMA_OK)
            state.SkipWithError("bad properties");
        lzma_stream stream = LZMA_STREAM_INIT;
        if (lzma_raw_decoder(&stream, filters) != LZMA_OK)
            state.SkipWithError("no decoder");
        free(filters[0].options);
        stream.next_in = payload + 13;
        stream.avail_in = length - 13;
        stream.next_out = out.data();
        stream.avail_out = out.size();
        const lzma_ret result = lzma_code(&stream, LZMA_RUN);
        if (result != LZMA_OK && result != LZMA_STREAM_END)
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        lzma_end(&stream);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPayload));
}

void BM_MemcpyStoredBytes(benchmark::State& state)
{
    const std::string& bytes = Archive(false).bytes;
    std::vector<uint8_t> out(bytes.size());
    for (auto _ : state)
    {
        std::memcpy(out.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPayload));
}

BENCHMARK(BM_LzmaStreamFromLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LzmaIntoOneBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoredStreamFromLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemcpyStoredBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
