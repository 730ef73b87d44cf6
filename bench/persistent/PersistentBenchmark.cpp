// Loading and integrating files of 10k to 100k small objects and destroying
// them again, against reading the file's bytes once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/File/FileVFS.h"
#include "Runtime/Serialize/Persistent/LoadProgress.h"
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
// The largest count that Counts registers. BM_ReadFileBytesOnce reads the file of this count, so
// its bytes are the same ones the 100000 rows load; changing one number without the other would
// compare different files.
constexpr int kObjectCount = 100000;

// The fields are twelve bytes, and Transfer visits them in the order a, b, c. FileOf writes raw
// bytes in that same order and leaves type trees out, so a field added, removed or reordered here
// needs the same change in the writer.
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

struct TestFile
{
    std::string path;
    size_t size = 0;
};

void SetupEngine()
{
    // Registration happens once per process, however many benchmarks ask for a file. SmallObject's
    // callback is handed over before InitializeAllClasses, so the class exists by the time a file
    // naming its ID is loaded.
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
}

// One file per object count, written once.
const TestFile& FileOf(int count)
{
    // An empty path marks a count not yet written. A map keeps its elements in place when others
    // are inserted, so a returned reference stays valid while files for further counts are added.
    SetupEngine();
    static std::map<int, TestFile> files;
    TestFile& file = files[count];
    if (!file.path.empty())
        return file;
    SerializedFileWriter writer;
    writer.AddType(SmallObject::kClassID, nullptr);
    // File IDs run from 1 to count, and LoadedIDs walks the same range. Object 3 holds {3, -3, 0};
    // the last integer has the same bits as 0.0f, which is what the float c reads.
    for (int i = 1; i <= count; ++i)
    {
        const int32_t fields[3] = {i, -i, 0};
        writer.AddObject(i, SmallObject::kClassID, SmallObject::kClassID, fields, sizeof(fields));
    }
    file.path = "/tmp/ludra_bench_persistent_" + std::to_string(count) + ".assets";
    SerializedFileWriteOptions options;
    options.typeTrees = false;
    writer.WriteToFile(file.path.c_str(), options);
    // The length is taken after the write, because it sizes the read buffer of the anchor and the
    // byte rates.
    file.size = size_t(GetFileLength(file.path.c_str()));
    return file;
}

// The caller owns the returned manager and deletes it. Each load gets a fresh one, so no iteration
// finds the file already known from the one before.
PathNamePersistentManager* Load(const TestFile& file)
{
    auto* manager = new PathNamePersistentManager(0, 2);
    LoadProgress progress;
    manager->LoadFileCompletelyThreaded(file.path.c_str(), nullptr, nullptr, -1, false, progress);
    manager->LoadAndIntegrateAllPreallocatedObjects();
    return manager;
}

// Needs the manager that did the load, still alive, since the instance IDs come from its mapping
// of path and file ID.
std::vector<int32_t> LoadedIDs(PathNamePersistentManager& manager, const TestFile& file, int count)
{
    std::vector<int32_t> ids;
    ids.reserve(size_t(count));
    for (int i = 1; i <= count; ++i)
        ids.push_back(manager.GetInstanceIDFromPathAndFileID(file.path.c_str(), i));
    return ids;
}

// Destroys every loaded object as a scene unload does: each destroy also
// marks the object as gone from its file.
void DestroyAll(const std::vector<int32_t>& ids)
{
    for (int32_t id : ids)
    {
        // An ID that has no live object is passed over, so the list may name objects that are
        // already gone.
        if (Object* object = Object::IDToPointer(id))
            DestroySingleObject(object);
    }
}

// The two halves of a load-and-unload cycle, each timed with the other
// paused; their ratio is the figure that matters (destroying must cost less
// than loading), and both grow linearly when the object count grows.
void BM_LoadAndIntegrate(benchmark::State& state)
{
    const int count = int(state.range(0));
    const TestFile& file = FileOf(count);
    for (auto _ : state)
    {
        PathNamePersistentManager* manager = Load(file);
        // Cleaning up is kept out of the load's figure. The objects go before their manager,
        // because each destroy still marks its object as gone from the file.
        state.PauseTiming();
        DestroyAll(LoadedIDs(*manager, file, count));
        delete manager;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size));
}

void BM_DestroyLoaded(benchmark::State& state)
{
    const int count = int(state.range(0));
    const TestFile& file = FileOf(count);
    for (auto _ : state)
    {
        state.PauseTiming();
        PathNamePersistentManager* manager = Load(file);
        // The IDs are gathered while the clock is stopped, so the timed part is the lookup of each
        // pointer and the destroy, not the mapping from file IDs.
        const std::vector<int32_t> ids = LoadedIDs(*manager, file, count);
        state.ResumeTiming();
        DestroyAll(ids);
        state.PauseTiming();
        delete manager;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void Counts(benchmark::internal::Benchmark* b)
{
    // With a tenfold span from first to last, linear growth shows as a steady items-per-second
    // figure across the three rows.
    for (long count : {10000, 30000, 100000})
        b->Arg(count);
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_LoadAndIntegrate)->Apply(Counts);
BENCHMARK(BM_DestroyLoaded)->Apply(Counts);

// Anchor for the load: the file's bytes read once with stdio.
void BM_ReadFileBytesOnce(benchmark::State& state)
{
    const TestFile& file = FileOf(kObjectCount);
    // Allocated once outside the loop, so an iteration pays for opening, copying and closing, not
    // for the memory.
    std::vector<char> buffer(file.size);
    for (auto _ : state)
    {
        FILE* stream = std::fopen(file.path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), stream));
        std::fclose(stream);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size));
}
BENCHMARK(BM_ReadFileBytesOnce)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
