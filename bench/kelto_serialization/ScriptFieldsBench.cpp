// Script fields through the compiled command queues against a hand-written
// native Transfer of the same layout, measured in the same run.
//
// 10,000 objects with 20 fields each (16 numbers of four widths, a string, a
// Vector3, an int array of 4 and an engine-object reference), written to one
// buffer and read back per iteration. Anchor: BM_NativeTransferWriteRead10k,
// the same stream (same bytes, same order, same padding) written and read by
// a native struct's Transfer through the same StreamedBinaryWrite and
// StreamedBinaryRead; the ratio is the price of the queue (one indirect call
// per field, offsets from the command, script strings and arrays made on
// reading). The references are null in both, so neither resolves an object.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <vector>

#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Object.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/SerializationBackend_DirectMemoryAccess/SerializationBackend.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace BenchScripts
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

class Record : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, a0);
    KELTO_MEMBER(int32_t, a1);
    KELTO_MEMBER(int32_t, a2);
    KELTO_MEMBER(int32_t, a3);
    KELTO_MEMBER(float, f0);
    KELTO_MEMBER(float, f1);
    KELTO_MEMBER(float, f2);
    KELTO_MEMBER(float, f3);
    KELTO_MEMBER(bool, b0);
    KELTO_MEMBER(bool, b1);
    KELTO_MEMBER(int16_t, s0);
    KELTO_MEMBER(int16_t, s1);
    KELTO_MEMBER(int64_t, l0);
    KELTO_MEMBER(int64_t, l1);
    KELTO_MEMBER(double, d0);
    KELTO_MEMBER(double, d1);
    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(LudraEngine::Vector3, position);
    KELTO_MEMBER(Kelto::Array<int32_t>*, values);
    KELTO_MEMBER(LudraEngine::Object*, target);
};
}  // namespace BenchScripts

KELTO_DEFINE(BenchScripts::Record)

namespace
{
// The same layout as a native struct with its own Transfer.
struct NativeRecord
{
    int32_t a[4] = {};
    float f[4] = {};
    uint8_t b0 = 0, b1 = 0;
    int16_t s0 = 0, s1 = 0;
    int64_t l0 = 0, l1 = 0;
    double d0 = 0, d1 = 0;
    std::string name;
    Vector3f position;
    std::vector<int32_t> values;
    PPtr<Object> target;

    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(a[0], "a0");
        transfer.Transfer(a[1], "a1");
        transfer.Transfer(a[2], "a2");
        transfer.Transfer(a[3], "a3");
        transfer.Transfer(f[0], "f0");
        transfer.Transfer(f[1], "f1");
        transfer.Transfer(f[2], "f2");
        transfer.Transfer(f[3], "f3");
        transfer.Transfer(b0, "b0");
        transfer.Align();
        transfer.Transfer(b1, "b1");
        transfer.Align();
        transfer.Transfer(s0, "s0");
        transfer.Align();
        transfer.Transfer(s1, "s1");
        transfer.Align();
        transfer.Transfer(l0, "l0");
        transfer.Transfer(l1, "l1");
        transfer.Transfer(d0, "d0");
        transfer.Transfer(d1, "d1");
        transfer.Transfer(name, "name");
        transfer.Transfer(position, "position");
        transfer.Transfer(values, "values");
        transfer.Transfer(target, "target");
    }
};

constexpr int kCount = 10000;

void StartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetLogEntryHandler([](LogType, const char*, va_list) { return false; });
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    Kelto::Initialize();
    DeclareLudraEngineAssembly();
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] { Kelto::ClassOf<BenchScripts::Record>(); });
    auto* manager = new ScriptingAssemblies();
    manager->GetAssemblyNames() = {"LudraEngine.dll", ::Kelto::kGameAssembly};
    manager->LoadAssemblies();
}

template <class Body>
void WriteAll(dynamic_array<uint8_t>& bytes, Body body)
{
    bytes.clear();
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite<false> write;
    CachedWriter& writer = write.Init(0);
    writer.InitWrite(cacher);
    body(write);
    writer.CompleteWriting();
}

template <class Body>
void ReadAll(const dynamic_array<uint8_t>& bytes, Body body)
{
    MemoryCacheReader cacher(const_cast<dynamic_array<uint8_t>&>(bytes));
    StreamedBinaryRead<false> read;
    CachedReader& reader = read.Init(0);
    reader.InitRead(cacher, 0, bytes.size());
    body(read);
    reader.End();
}

void BM_ScriptFieldsWriteRead10k(benchmark::State& state)
{
    StartEngine();
    ScriptingClass* klass = Kelto::ClassOf<BenchScripts::Record>();
    Kelto::TracedVector<BenchScripts::Record*> records;
    for (int i = 0; i < kCount; ++i)
    {
        auto* r = static_cast<BenchScripts::Record*>(scripting_object_new(klass));
        r->a0 = i;
        r->f2 = float(i);
        r->l1 = i * 3;
        r->name = System::String::FromUTF8("behaviour");
        r->position = LudraEngine::Vector3(1, 2, float(i));
        r->values = Kelto::Array<int32_t>::New(4);
        records.push_back(r);
    }
    std::atomic<CachedSerializationData*> cache{nullptr};
    dynamic_array<uint8_t> bytes;
    for (auto _ : state)
    {
        WriteAll(bytes, [&](StreamedBinaryWrite<false>& write) {
            for (BenchScripts::Record* r : records)
                TransferScriptingObject(write, r, klass, &cache);
        });
        ReadAll(bytes, [&](StreamedBinaryRead<false>& read) {
            for (BenchScripts::Record* r : records)
                TransferScriptingObject(read, r, klass, &cache);
        });
        benchmark::DoNotOptimize(records.back()->a0);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    DeleteCachedSerializationData(cache.load());
}
BENCHMARK(BM_ScriptFieldsWriteRead10k)->Unit(benchmark::kMillisecond);

void BM_NativeTransferWriteRead10k(benchmark::State& state)
{
    StartEngine();
    std::vector<NativeRecord> records(kCount);
    for (int i = 0; i < kCount; ++i)
    {
        records[size_t(i)].a[0] = i;
        records[size_t(i)].f[2] = float(i);
        records[size_t(i)].l1 = i * 3;
        records[size_t(i)].name = "behaviour";
        records[size_t(i)].position = Vector3f(1, 2, float(i));
        records[size_t(i)].values.assign(4, 0);
    }
    dynamic_array<uint8_t> bytes;
    for (auto _ : state)
    {
        WriteAll(bytes, [&](StreamedBinaryWrite<false>& write) {
            for (NativeRecord& r : records)
                r.Transfer(write);
        });
        ReadAll(bytes, [&](StreamedBinaryRead<false>& read) {
            for (NativeRecord& r : records)
                r.Transfer(read);
        });
        benchmark::DoNotOptimize(records.back().a[0]);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_NativeTransferWriteRead10k)->Unit(benchmark::kMillisecond);
}  // namespace
