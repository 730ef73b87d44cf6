// Throughput of the byte-crunching utilities: CRC-32, UTF-8 to UTF-16 and
// back, path flattening, version packing and formatting.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Runtime/Utilities/UTF8.h"
#include "Runtime/Utilities/CRC.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Repeats a 25-byte piece while it still fits, so no character is ever cut in half. The result can
// be shorter than asked: 65536 gives 2621 pieces, 65525 bytes. Below 25 it is empty.
std::string MixedText(size_t bytes)
{
    // Holds UTF-8 sequences of one, two, three and four bytes; the last needs a surrogate pair, so
    // 25 bytes become 20 UTF-16 units.
    const std::string piece = "Level h\xc3\xa9ros \xe2\x82\xac 42 \xf0\x9f\x98\x80 ";
    std::string text;
    while (text.size() + piece.size() <= bytes)
        text += piece;
    return text;
}

void BM_CRC32(benchmark::State& state)
{
    std::vector<unsigned char> data(static_cast<size_t>(state.range(0)));
    // 31 is odd, so each run of 256 bytes holds every byte value once.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 31);
    for (auto _ : state)
        benchmark::DoNotOptimize(CRCDone(CRCFeed(CRCBegin(), data.data(), data.size())));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CRC32)->Arg(1 << 20);

void BM_UTF8toUTF16(benchmark::State& state)
{
    const std::string text = MixedText(static_cast<size_t>(state.range(0)));
    // One unit per input byte is enough, since no UTF-8 sequence yields more units than it has
    // bytes.
    std::vector<UTF16> units(text.size());
    for (auto _ : state)
    {
        int count = 0;
        ConvertUTF8toUTF16(text.data(), static_cast<int>(text.size()), units.data(), count);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_UTF8toUTF16)->Arg(64 << 10);

void BM_UTF16toUTF8(benchmark::State& state)
{
    const std::string text = MixedText(static_cast<size_t>(state.range(0)));
    std::vector<UTF16> units(text.size());
    int count = 0;
    // Converted once before the loop, so only the way back is timed.
    ConvertUTF8toUTF16(text.data(), static_cast<int>(text.size()), units.data(), count);
    // A UTF-16 unit needs at most three UTF-8 bytes, so four per unit leaves room.
    std::vector<char> back(4 * static_cast<size_t>(count));
    for (auto _ : state)
    {
        int bytes = 0;
        ConvertUTF16toUTF8(units.data(), count, back.data(), bytes);
        benchmark::DoNotOptimize(bytes);
    }
    // Counts UTF-8 bytes, as the opposite direction does, so the two rates compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_UTF16toUTF8)->Arg(64 << 10);

void BM_FlattenPath(benchmark::State& state)
{
    // Mixes a drive prefix, a "." step, a ".." step and a doubled separator in one input.
    const char* path = "C:\\Projects\\game\\Assets\\.\\Textures\\..\\Materials\\\\stone\\wall_01.mat";
    for (auto _ : state)
        benchmark::DoNotOptimize(FlattenRelativePathAndRemoveMountpoint(path, true));
}
BENCHMARK(BM_FlattenPath);

void BM_GetNumericVersion(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GetNumericVersion("4.6.2p3"));
}
BENCHMARK(BM_GetNumericVersion);

void BM_Format(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Format("%s/%d/%08x", "level", 42, 0xBEEFu));
}
BENCHMARK(BM_Format);
}
