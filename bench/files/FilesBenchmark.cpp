// Sequential read of a 64 MiB file: the cached reader (block reads through
// the read thread, large reads partly direct) against read(2).
//
// Every case reports wall time: the cached reader's block reads run on the
// read thread while the caller waits, so the caller's CPU time would leave
// them out. Anchors: read(2) of the whole file into one buffer (the floor),
// and read(2) of the reader's block size into a block buffer with the pieces
// copied out of it (the same work done on the calling thread alone).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/File/SerializationCaching/CachedReader.h"
#include "Runtime/File/SerializationCaching/FileCacherRead.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

namespace
{
constexpr size_t kFileSize = 64u << 20;
constexpr size_t kBlockSize = 7168;

struct BenchFile
{
    BenchFile()
    {
        char pattern[] = "/tmp/ludra_bench_files_XXXXXX";
        folder = mkdtemp(pattern);
        path = folder + "/data.bin";
        std::vector<char> bytes(kFileSize);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 31);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        FileSystem::Start();
        InitializeAsyncReadManager();
    }
    ~BenchFile()
    {
        CleanupAsyncReadManager();
        FileSystem::Shutdown();
        std::filesystem::remove_all(folder);
    }
    std::string folder;
    std::string path;
};

BenchFile& File()
{
    static BenchFile file;
    return file;
}

// Reads in pieces of the given size, as a transfer reads fields or arrays.
void BM_CachedReaderSequential(benchmark::State& state)
{
    const size_t piece = static_cast<size_t>(state.range(0));
    std::vector<char> buffer(kFileSize);
    for (auto _ : state)
    {
        FileCacherRead cacher(File().path.c_str(), kBlockSize);
        CachedReader reader;
        reader.InitRead(cacher, 0, kFileSize);
        for (size_t at = 0; at < kFileSize; at += piece)
            reader.Read(buffer.data() + at, std::min(piece, kFileSize - at));
        reader.End();
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_CachedReaderSequential)
    ->Arg(4)
    ->Arg(4096)
    ->Arg(kFileSize)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Reads the file block by block with read(2), handing out pieces of the
// given size by copying them out of the block, as the reader does.
void BM_ReadSyscallPiecewise(benchmark::State& state)
{
    const size_t piece = static_cast<size_t>(state.range(0));
    std::vector<char> buffer(kFileSize);
    std::vector<char> block(kBlockSize);
    for (auto _ : state)
    {
        const int fd = open(File().path.c_str(), O_RDONLY);
        size_t blockStart = 0;
        size_t blockFill = 0;
        for (size_t at = 0; at < kFileSize;)
        {
            if (at >= blockStart + blockFill)
            {
                blockStart = at;
                const ssize_t n = read(fd, block.data(), kBlockSize);
                if (n <= 0)
                    break;
                blockFill = static_cast<size_t>(n);
            }
            const size_t take = std::min({piece, kFileSize - at, blockStart + blockFill - at});
            std::memcpy(buffer.data() + at, block.data() + (at - blockStart), take);
            at += take;
        }
        close(fd);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_ReadSyscallPiecewise)
    ->Arg(4)
    ->Arg(4096)
    ->Arg(kFileSize)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ReadSyscallOneBuffer(benchmark::State& state)
{
    std::vector<char> buffer(kFileSize);
    for (auto _ : state)
    {
        const int fd = open(File().path.c_str(), O_RDONLY);
        size_t done = 0;
        while (done < kFileSize)
        {
            const ssize_t n = read(fd, buffer.data() + done, kFileSize - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_ReadSyscallOneBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();
}
