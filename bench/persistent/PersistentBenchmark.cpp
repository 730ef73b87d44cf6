// Loading and integrating a file of 100k small objects, against reading the
// file's bytes once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/File/FileVFS.h"
#include "Runtime/Serialize/Persistent/PathNamePersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

namespace
{
constexpr int kObjectCount = 100000;

class SmallObject : public Object
{
public:
    static constexpr int32_t kClassID = 7;
    using Super = Object;
    static void RegisterClass() { RegisterObjectClass<SmallObject>("SmallObject", false); }
    SmallObject(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    int32_t a = 0, b = 0;
    float c = 0;
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
        transfer.Transfer(c, "c");
    }
    static inline const ObjectTransferRedirects<SmallObject> kTransferRedirects{};
};

std::string gPath;
size_t gFileSize = 0;

void Setup()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterAllClasses();
    RegisterInitializeClassCallback(SmallObject::kClassID, &SmallObject::RegisterClass, nullptr, nullptr, nullptr);
    Object::InitializeAllClasses();
    FileSystem::Start();
    InitializeAsyncReadManager();
    SerializedFileWriter writer;
    writer.AddType(SmallObject::kClassID, nullptr);
    for (int i = 1; i <= kObjectCount; ++i)
    {
        const int32_t fields[3] = {i, -i, 0};
        writer.AddObject(i, SmallObject::kClassID, SmallObject::kClassID, fields, sizeof(fields));
    }
    gPath = "/tmp/ludra_bench_persistent.assets";
    SerializedFileWriteOptions options;
    options.typeTrees = false;
    writer.WriteToFile(gPath.c_str(), options);
    gFileSize = size_t(GetFileLength(gPath.c_str()));
}

void BM_LoadAndIntegrate(benchmark::State& state)
{
    Setup();
    for (auto _ : state)
    {
        auto* manager = new PathNamePersistentManager(0, 2);
        LoadProgress progress;
        manager->LoadFileCompletelyThreaded(gPath.c_str(), nullptr, nullptr, -1, false, progress);
        manager->LoadAndIntegrateAllPreallocatedObjects();
        state.PauseTiming();
        std::vector<int32_t> ids;
        for (int i = 1; i <= kObjectCount; ++i)
            ids.push_back(manager->GetInstanceIDFromPathAndFileID(gPath.c_str(), i));
        for (int32_t id : ids)
        {
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        }
        delete manager;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gFileSize));
}
BENCHMARK(BM_LoadAndIntegrate)->Unit(benchmark::kMillisecond);

void BM_ReadFileBytesOnce(benchmark::State& state)
{
    Setup();
    std::vector<char> buffer(gFileSize);
    for (auto _ : state)
    {
        FILE* file = std::fopen(gPath.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
        std::fclose(file);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gFileSize));
}
BENCHMARK(BM_ReadFileBytesOnce)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
