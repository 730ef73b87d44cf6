// Streamed read of 100k transform-shaped records against a plain memcpy of
// the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"
#include "Runtime/Serialize/TransferUtilityObject.h"

namespace
{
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
    id = int32_t(local.localIdentifierInFile);
}

struct Ref
{
    int32_t id = 0;
    static const char* GetTypeString() { return "PPtr<Transform>"; }
    template <class T>
    void Transfer(T& transfer)
    {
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
        transfer.Transfer(m_LocalRotation, "m_LocalRotation");
        transfer.Transfer(m_LocalPosition, "m_LocalPosition");
        transfer.Transfer(m_LocalScale, "m_LocalScale");
        transfer.Transfer(m_Children, "m_Children");
        transfer.Transfer(m_Father, "m_Father");
    }
};

constexpr int kRecords = 100000;

dynamic_array<uint8_t>& Stream()
{
    static dynamic_array<uint8_t> bytes = [] {
        std::vector<TransformRecord> records(kRecords);
        for (int i = 0; i < kRecords; ++i)
        {
            records[i].m_LocalPosition = Vector3f(float(i), 2, 3);
            records[i].m_Father.id = i;
        }
        dynamic_array<uint8_t> out;
        MemoryCacheWriter cacher(out);
        StreamedBinaryWrite<false> write;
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
    std::vector<TransformRecord> records(kRecords);
    for (auto _ : state)
    {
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
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_MemcpyTransforms)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
