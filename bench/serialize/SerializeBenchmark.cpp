// Streamed read of 100k transform-shaped records, of an array of small
// structs and of a plain-data array, each against a plain memcpy of the same
// bytes into a buffer that already exists (the fast form of moving the bytes).
// Arrays are read into a fresh array each time (as a load does) and into one
// that is reused.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"
#include "Runtime/Serialize/TransferUtilityObject.h"

namespace
{
// The mapping below is the plainest possible: the id itself becomes the identifier and the file
// index stays 0, so no table of objects is needed to write or read a reference.
struct LocalId
{
    int32_t localSerializedFileIndex = 0;
    int64_t localIdentifierInFile = 0;
};
[[maybe_unused]] void InstanceIDToLocalSerializedObjectIdentifier(int32_t id, LocalId& out)
{
    out.localIdentifierInFile = id;
}
[[maybe_unused]] void LocalSerializedObjectIdentifierToInstanceID(const LocalId& local, int32_t& id)
{
    // Undoes the widening above; an identifier that came from an int32_t id returns unchanged.
    id = int32_t(local.localIdentifierInFile);
}

struct Ref
{
    int32_t id = 0;
    static const char* GetTypeString() { return "PPtr<Transform>"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // The same call serves writing and reading, depending on the transfer passed in; LocalId
        // is the form the reference is converted through.
        TransferPersistentReference<LocalId>(id, transfer);
    }
};

// The fields of a transform: rotation, position, scale, children, father.
struct TransformRecord
{
    Quaternionf m_LocalRotation = Quaternionf(0, 0, 0, 1);
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale = Vector3f(1, 1, 1);
    dynamic_array<Ref> m_Children;
    Ref m_Father;
    static const char* GetTypeString() { return "Transform"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // One function both writes and reads, so the order of these calls is the order of the
        // fields in the stream and cannot differ between the two.
        transfer.Transfer(m_LocalRotation, "m_LocalRotation");
        transfer.Transfer(m_LocalPosition, "m_LocalPosition");
        transfer.Transfer(m_LocalScale, "m_LocalScale");
        transfer.Transfer(m_Children, "m_Children");
        transfer.Transfer(m_Father, "m_Father");
    }
};

// The stream is filled by transferring the records one after another, with no count in front. The
// writer and the reader must therefore both use this constant; a larger count on the reading side
// would run past the end of the bytes.
constexpr int kRecords = 100000;

dynamic_array<uint8_t>& Stream()
{
    // Built on the first call and kept for the whole run. The benchmarks call this before their
    // loops, so building the records and writing them is not timed.
    static dynamic_array<uint8_t> bytes = [] {
        std::vector<TransformRecord> records(kRecords);
        for (int i = 0; i < kRecords; ++i)
        {
            // Rotation and scale keep their defaults and the children stay empty, so reading a
            // record handles an empty array and allocates nothing for child references.
            records[i].m_LocalPosition = Vector3f(float(i), 2, 3);
            records[i].m_Father.id = i;
        }
        dynamic_array<uint8_t> out;
        MemoryCacheWriter cacher(out);
        StreamedBinaryWrite<false> write;
        // Init hands out the writer, which has to be tied to the cacher before the first transfer
        // and completed before the bytes are returned. WriteTrack goes through the same steps.
        CachedWriter& writer = write.Init(0);
        writer.InitWrite(cacher);
        for (TransformRecord& r : records)
            r.Transfer(write);
        writer.CompleteWriting();
        return out;
    }();
    return bytes;
}

void BM_StreamedReadTransforms(benchmark::State& state)
{
    const dynamic_array<uint8_t>& bytes = Stream();
    // Made once outside the loop: each pass overwrites the same records, so their allocation is
    // not part of the result.
    std::vector<TransformRecord> records(kRecords);
    for (auto _ : state)
    {
        // The cacher and the read state are made anew in each pass, which starts again at offset
        // 0. This set-up is timed, but spread over 100000 records.
        MemoryCacheReader cacher(bytes);
        StreamedBinaryRead<false> read;
        CachedReader& reader = read.Init(0);
        reader.InitRead(cacher, 0, bytes.size());
        for (TransformRecord& r : records)
            r.Transfer(read);
        reader.End();
        benchmark::DoNotOptimize(records.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_StreamedReadTransforms)->Unit(benchmark::kMillisecond);

void BM_MemcpyTransforms(benchmark::State& state)
{
    const dynamic_array<uint8_t>& bytes = Stream();
    // The vector zeroes its bytes here, so the buffer's memory has already been written to before
    // the first timed copy.
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler assume that the copied bytes are read, so the memcpy cannot be
        // dropped as a dead store.
        benchmark::ClobberMemory();
    }
    // Counts the same bytes as the streamed read, so the two rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_MemcpyTransforms)->Unit(benchmark::kMillisecond);

// A small struct of a kind scenes hold by the thousand: transferred field by
// field (not plain data).
struct Keyframe
{
    float time = 0;
    Vector3f value;
    int32_t flags = 0;
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(flags, "flags");
    }
};

// Holds the array as a named field, so that the array goes through the transfer as a whole, its
// length included, unlike the loose records above.
struct KeyframeTrack
{
    dynamic_array<Keyframe> keys;
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(keys, "m_Keys");
    }
};

// Same shape as KeyframeTrack but with float elements, so the two differ in what the transfer does
// for each element.
struct FloatTrack
{
    dynamic_array<float> values;
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(values, "m_Values");
    }
};

// Works for any type with a Transfer member. The writing state is local, so each call yields a
// complete stream of its own.
template <class Track>
dynamic_array<uint8_t> WriteTrack(Track& track)
{
    dynamic_array<uint8_t> out;
    MemoryCacheWriter cacher(out);
    StreamedBinaryWrite<false> write;
    CachedWriter& writer = write.Init(0);
    writer.InitWrite(cacher);
    track.Transfer(write);
    writer.CompleteWriting();
    return out;
}

const dynamic_array<uint8_t>& KeyframeStream()
{
    static dynamic_array<uint8_t> bytes = [] {
        KeyframeTrack track;
        for (int i = 0; i < 200000; ++i)
        {
            Keyframe& k = track.keys.push_back();
            // The values vary with i, and every i below 200000 is exactly representable as a
            // float.
            k = Keyframe{float(i), Vector3f(1, float(i), 3), i};
        }
        return WriteTrack(track);
    }();
    return bytes;
}

// A million floats, four megabytes of values, built once and then shared by the streamed read and
// its memcpy counterpart.
const dynamic_array<uint8_t>& FloatStream()
{
    static dynamic_array<uint8_t> bytes = [] {
        FloatTrack track;
        for (int i = 0; i < 1000000; ++i)
            track.values.push_back() = float(i);
        return WriteTrack(track);
    }();
    return bytes;
}

// Reads from offset 0 over the whole stream into the given track. The track must be of the type
// the stream was written from, as nothing here checks that the two match.
template <class Track>
void ReadTrack(const dynamic_array<uint8_t>& bytes, Track& track)
{
    MemoryCacheReader cacher(bytes);
    StreamedBinaryRead<false> read;
    CachedReader& reader = read.Init(0);
    reader.InitRead(cacher, 0, bytes.size());
    track.Transfer(read);
    reader.End();
}

// Arg 1: into a fresh array each time; 0: into one array reused.
template <class Track>
void BM_StreamedReadArray(benchmark::State& state, const dynamic_array<uint8_t>& (*stream)())
{
    // Fetched before the loop, so the first call, which builds the stream, is not timed.
    const dynamic_array<uint8_t>& bytes = stream();
    const bool fresh = state.range(0) != 0;
    Track reused;
    for (auto _ : state)
    {
        if (fresh)
        {
            // Declared inside the loop on purpose: growing the array from empty and freeing it at
            // the end of the scope both count towards the fresh case.
            Track track;
            ReadTrack(bytes, track);
            benchmark::DoNotOptimize(track);
            benchmark::ClobberMemory();
        }
        else
        {
            // The track outlives the pass, so only the first one starts from an empty array; later
            // ones read into an array that already has its full length.
            ReadTrack(bytes, reused);
            benchmark::DoNotOptimize(reused);
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
// A plain function for each track type gives the registrations below a short name without template
// arguments.
void BM_StreamedReadSmallStructs(benchmark::State& state)
{
    BM_StreamedReadArray<KeyframeTrack>(state, &KeyframeStream);
}
void BM_StreamedReadPlainData(benchmark::State& state)
{
    BM_StreamedReadArray<FloatTrack>(state, &FloatStream);
}
// Registers two runs, reported with fresh:1 and fresh:0 in their names.
BENCHMARK(BM_StreamedReadSmallStructs)
    ->ArgName("fresh")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StreamedReadPlainData)
    ->ArgName("fresh")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

// Takes the same stream function as the streamed read, so both work on the very same bytes. The
// target is allocated once, which makes the reused case the closer match.
void BM_MemcpyArray(benchmark::State& state, const dynamic_array<uint8_t>& (*stream)())
{
    const dynamic_array<uint8_t>& bytes = stream();
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
// The capture passes the stream function as the extra argument and adds its label to the reported
// name, as in BM_MemcpyArray/SmallStructs.
BENCHMARK_CAPTURE(BM_MemcpyArray, SmallStructs, &KeyframeStream)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MemcpyArray, PlainData, &FloatStream)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
