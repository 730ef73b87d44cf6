// A screen's asset fetch from a warm cache: `LoadAB` of a cached bundle (it
// finishes at once and renews the bundle's idle time) plus a clone of a
// kept prefab prototype through the asset storage (the load's fiber, its
// result, the clone and its reference token), 10,000 times.
//
// Anchor: `Object::Instantiate` of the same prototype alone, 10,000 times,
// in the same running engine. Both sides' clones are destroyed and a frame
// run between batches, outside the timing; main-thread CPU time, the two
// interleaved in one benchmark so that the machine's load falls on both alike.
#include <benchmark/benchmark.h>

#include <time.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Tests/vask/zuv/AssetTestSupport.h"

KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "FiberRoot")

namespace
{
using namespace vask::zuv::basal;
constexpr int kFetches = 10000;

struct World
{
    ScreenHarness* harness = nullptr;
    AssetStorage* storage = nullptr;
    LudraEngine::GameObject* prototype = nullptr;
};

// A bundle "ui" with a panel prefab of a few children, as a screen's.
std::string Bundle()
{
    std::string text = "bundle ui\nobject 2 GameObject\nset name Panel\nset active 1\nref component 3\n"
                       "object 3 Transform\n";
    for (int i = 0; i < 4; ++i)
    {
        const std::string go = std::to_string(10 + 2 * i), tr = std::to_string(11 + 2 * i);
        text += "object " + go + " GameObject\nset name Part" + std::to_string(i) + "\nset active 1\nref component " +
                tr + "\nobject " + tr + " Transform\nref parent 3\n";
    }
    text += "asset Assets/UI/Panel.prefab 2\n";
    return text;
}

World* StartOnce()
{
    static World* world = []() -> World* {
        ScreenHarnessOptions options;
        options.jobWorkers = 0;
        options.classes = [] {
            Kelto::ClassOf<assettest::FiberRoot>();
            Kelto::ClassOf<PrefabToken>();
        };
        ScreenHarness& started = ScreenHarness::Prepare(options);
        started.Build(Bundle().c_str());
        started.Launch();
        started.SetLogging(false);
        auto* w = new World;
        w->harness = &started;
        w->storage = assettest::InstallAssetHost();
        if (!assettest::InitStorage(started, w->storage))
            return nullptr;
        Kelto::Handle<SimpleCResultOf<LudraEngine::GameObject*>> first(
            w->storage->Load<LudraEngine::GameObject>(Kelto::Str("ui"), Kelto::Str("Assets/UI/Panel.prefab")));
        started.RunUntil([&] { return first->get_IsFinished(); }, "the first load", 600);
        if (!first->get_IsSucceed())
            return nullptr;
        PrefabPrototype* kept = w->storage->prefabPrototypeMap->get_Item(
            AssetStorage::GetPrefabKey(Kelto::Str("ui"), Kelto::Str("Assets/UI/Panel.prefab")));
        w->prototype = kept->prototype;
        return started.Failures() == 0 ? w : nullptr;
    }();
    return world;
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_CachedBundleAndClone10000OverInstantiate(benchmark::State& state)
{
    World* world = StartOnce();
    if (world == nullptr)
    {
        state.SkipWithError("the harness or the storage did not start");
        return;
    }
    Kelto::Handle<System::String> bundle(Kelto::Str("ui")), prefab(Kelto::Str("Assets/UI/Panel.prefab"));
    Kelto::TracedVector<LudraEngine::GameObject*> made;
    made.reserve(kFetches);
    double storage = 0, anchor = 0;
    int64_t batches = 0;
    bool allFinished = true;
    for (auto _ : state)
    {
        double start = ThreadSeconds();
        for (int i = 0; i < kFetches; ++i)
        {
            ABResult* ab = world->storage->abManager->LoadAB(bundle.Get());
            SimpleCResultOf<LudraEngine::GameObject*>* clone =
                world->storage->Load<LudraEngine::GameObject>(bundle.Get(), prefab.Get());
            allFinished = allFinished && ab->get_IsSucceed() && clone->get_IsSucceed();
            made.push_back(clone->get_Result());
        }
        storage += ThreadSeconds() - start;
        for (LudraEngine::GameObject* go : made)
            world->storage->Back(go);
        made.clear();
        world->harness->RunFrames(1);

        start = ThreadSeconds();
        for (int i = 0; i < kFetches; ++i)
            made.push_back(
                Kelto::Cast<LudraEngine::GameObject>(LudraEngine::Object::Instantiate(world->prototype)));
        anchor += ThreadSeconds() - start;
        for (LudraEngine::GameObject* go : made)
            LudraEngine::Object::Destroy(go);
        made.clear();
        world->harness->RunFrames(1);
        ++batches;
    }
    state.counters["storage_ms"] = storage / double(batches) * 1e3;
    state.counters["instantiate_ms"] = anchor / double(batches) * 1e3;
    state.counters["ratio"] = storage / anchor;
    state.counters["all_finished_at_once"] = allFinished ? 1 : 0;
}
BENCHMARK(BM_CachedBundleAndClone10000OverInstantiate)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
