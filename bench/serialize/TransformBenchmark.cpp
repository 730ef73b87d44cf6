// Streamed read of 10k real transforms through their redirect slot (fields,
// owner and father references resolved through the object registry).
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// A scene built once writes its source transforms into one byte stream, and each timed iteration
// reads that whole stream back into a second, equally long set of transforms.
constexpr int kTransforms = 10000;

struct TransformScene
{
    std::vector<Transform*> sources;
    std::vector<Transform*> targets;
    dynamic_array<uint8_t> bytes;

    TransformScene()
    {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        // Sources and targets are created in pairs, so both lists end with the same length and
        // index i in one matches index i in the other.
        for (int i = 0; i < kTransforms; ++i)
        {
            auto* t = static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
            t->SetLocalPosition(Vector3f(float(i), 2, 3));
            // The father's index is below i, so it is already in the list: 1 hangs under 0, 2 and
            // 3 under 1, 9999 under 4999. Transform 0 stays the root.
            if (i > 0)
                t->SetFatherInternal(sources[i / 2]);
            sources.push_back(t);
            targets.push_back(
                static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister)));
        }
        MemoryCacheWriter cacher(bytes);
        StreamedBinaryWrite<false> write;
        CachedWriter& writer = write.Init(0);
        writer.InitWrite(cacher);
        for (Transform* t : sources)
            t->VirtualRedirectTransfer(write);
        writer.CompleteWriting();
    }
};

TransformScene& Scene()
{
    // Built on the first call and kept for the process, so repeated runs of the benchmark share
    // one scene and its setup stays outside the timed loop.
    static TransformScene scene;
    return scene;
}

void BM_StreamedReadRealTransforms(benchmark::State& state)
{
    TransformScene& scene = Scene();
    for (auto _ : state)
    {
        // A new reader starts at offset 0 in each iteration, so its setup is part of the measured
        // time.
        MemoryCacheReader cacher(scene.bytes);
        StreamedBinaryRead<false> read;
        CachedReader& reader = read.Init(0);
        reader.InitRead(cacher, 0, scene.bytes.size());
        // Targets are read in the order the sources were written, so targets[i] takes the data of
        // sources[i]; later iterations overwrite it with the same values.
        for (Transform* t : scene.targets)
            t->VirtualRedirectTransfer(read);
        reader.End();
        benchmark::DoNotOptimize(scene.targets.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTransforms);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(scene.bytes.size()));
}
BENCHMARK(BM_StreamedReadRealTransforms)->Unit(benchmark::kMicrosecond);
}  // namespace
