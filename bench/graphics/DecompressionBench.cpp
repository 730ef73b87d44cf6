// Software decoding of a 1024x1024 image into RGBA32 texels, in output bytes
// per second. Anchor: libsquish decoding DXT5 of the same size through its own
// image loop (squish::DecompressImage), the well-kept decoder our DXT path uses.
//
// Measured on the shared build machine (CPU time, medians of three): libsquish
// DXT5 557 MB/s; ETC2 RGB 261 MB/s (0.47 of the anchor), ETC2 RGBA8 239 MB/s
// (0.43), PVRTC 4 bpp 78 MB/s (0.14), PVRTC 2 bpp 128 MB/s (0.23); our DXT5
// path (libsquish one block at a time, bounded fetches) 896 MB/s (1.6).
// PVRTC pays for decoding four blocks' colours and modulation per block window.
#include <benchmark/benchmark.h>
#include <squish.h>

#include <random>
#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
constexpr int kSize = 1024;

// Random block bytes reach every block mode of every format.
std::vector<uint8_t> RandomBlocks(int format)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(CalculateImageSize(kSize, kSize, format)));
    std::mt19937 gen(1234);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(gen());
    return bytes;
}

void Decode(benchmark::State& state, int format)
{
    const std::vector<uint8_t> source = RandomBlocks(format);
    std::vector<uint8_t> out(static_cast<size_t>(kSize) * kSize * 4);
    for (auto _ : state)
    {
        DecompressNativeTextureFormat(format, kSize, kSize, source.data(), static_cast<int64_t>(source.size()), kSize,
                                      kSize, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}

void BM_SquishDXT5(benchmark::State& state)
{
    const std::vector<uint8_t> source = RandomBlocks(kTexFormatDXT5);
    std::vector<uint8_t> out(static_cast<size_t>(kSize) * kSize * 4);
    for (auto _ : state)
    {
        squish::DecompressImage(out.data(), kSize, kSize, source.data(), squish::kDxt5);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}

void BM_ETC2_RGB(benchmark::State& state) { Decode(state, kTexFormatETC2_RGB); }
void BM_ETC2_RGBA8(benchmark::State& state) { Decode(state, kTexFormatETC2_RGBA8); }
void BM_PVRTC_RGBA4(benchmark::State& state) { Decode(state, kTexFormatPVRTC_RGBA4); }
void BM_PVRTC_RGBA2(benchmark::State& state) { Decode(state, kTexFormatPVRTC_RGBA2); }
void BM_OurDXT5(benchmark::State& state) { Decode(state, kTexFormatDXT5); }
}

BENCHMARK(BM_SquishDXT5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ETC2_RGB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ETC2_RGBA8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PVRTC_RGBA4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PVRTC_RGBA2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurDXT5)->Unit(benchmark::kMillisecond);
