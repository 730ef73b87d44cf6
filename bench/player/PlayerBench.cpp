// The cost of one player frame (batch mode, no rendering) on an empty level
// and on a level with 10,000 updating behaviours. Anchor: the empty-level
// frame is the fixed cost the 10k case is read against (its difference over
// 10,000 is the per-behaviour cost of the update walk); bench/gamecode
// compares that walk with real indirect calls. All work is on the main
// thread, so CPU time is the measure.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"
#include "tools/assetwriter/AssetWriter/PlayerDataFolder.h"

namespace
{
int gCounter = 0;

class BenchBehaviour : public Behaviour
{
public:
    static constexpr int32_t kClassID = 22;
    using Super = Behaviour;
    static void RegisterClass() { RegisterObjectClass<BenchBehaviour>("BenchBehaviour", false); }
    BenchBehaviour(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void Update() override { benchmark::DoNotOptimize(++gCounter); }
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, 0); }
    void RemoveFromManager() override { BaseBehaviourManager::RemoveBehaviour(m_Node); }

private:
    BehaviourListNode m_Node;
};

// mainData alone: no shared assets file.
const std::string kData = playerdata::MinimalPlayerData({}, false);

std::string WriteData()
{
    return playerdata::WritePlayerDataFolder(kData.c_str(), "/tmp/ludra-bench-XXXXXX");
}

bool StartEngineOnce()
{
    static const bool started = [] {
        const std::string folder = WriteData();
        if (folder.empty())
            return false;
        RuntimeInitialize();
        RegisterInitializeClassCallback(BenchBehaviour::kClassID, &BenchBehaviour::RegisterClass, nullptr, nullptr,
                                        nullptr);
        if (!PlayerInitEngineNoGraphics(folder, folder + "/..") || !PlayerInitEngineGraphics(true))
            return false;
        PlayerLoadFirstLevel();
        return true;
    }();
    return started;
}

// Each case builds what it measures and takes it down again, so the figures
// do not depend on which cases ran before or in what order. Both report the
// behaviour updates per frame, which shows what a frame did.
void ReportUpdates(benchmark::State& state, int before)
{
    state.counters["updatesPerFrame"] =
        double(gCounter - before) / double(state.iterations() > 0 ? state.iterations() : 1);
}

void BM_PlayerFrameEmptyLevel(benchmark::State& state)
{
    if (!StartEngineOnce())
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    const int before = gCounter;
    for (auto _ : state)
        PlayerLoop(true, false, nullptr);
    ReportUpdates(state, before);
}
BENCHMARK(BM_PlayerFrameEmptyLevel);

void BM_PlayerFrame10kBehaviours(benchmark::State& state)
{
    if (!StartEngineOnce())
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    std::vector<Ludra::GameObject*> made;
    made.reserve(10000);
    for (int i = 0; i < 10000; ++i)
        made.push_back(&CreateGameObject("b", "Transform", "BenchBehaviour", nullptr));
    // The first frame integrates the new behaviours; it is not a steady frame.
    PlayerLoop(true, false, nullptr);
    const int before = gCounter;
    for (auto _ : state)
        PlayerLoop(true, false, nullptr);
    ReportUpdates(state, before);
    for (Ludra::GameObject* go : made)
        DestroyObjectHighLevel(go);
    // Lets delayed destruction finish before the next case.
    PlayerLoop(true, false, nullptr);
}
BENCHMARK(BM_PlayerFrame10kBehaviours);
}  // namespace

BENCHMARK_MAIN();
