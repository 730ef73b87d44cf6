// The expedition map's chain query while the map is dragged: each drag
// event asks the owner for its chain (GetExpeditionLevelList: a new list of
// the 30 levels, copied out of the team-keyed map and sorted by node) and
// reads the current level. At 60 drags a second one query must stay far
// inside a frame; the figure kept is its ratio to the anchor: one std::sort
// by node of the same 30 level pointers, copied into a std::vector each
// time (the least a sorted copy can cost). Target: at most 3x the anchor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Utilities/LogAssert.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"

void RegisterAllStrippedInternalCalls();  // Runtime/Export

namespace
{
using vask::zuv::expedition::ExpeditionLevelInfo;
using vask::zuv::expedition::ExpeditionOwner;
using vask::zuv::expedition::LevelsState;
constexpr int32_t kLevels = 30;

void StartRuntime()
{
    static const bool started = [] {
        SetLogEntryHandler([](LogType, const char*, va_list) { return false; });
        Kelto::Initialize();
        RegisterAllStrippedInternalCalls();
        return true;
    }();
    (void)started;
}

struct Chain
{
    Kelto::Handle<ExpeditionOwner> owner;
    // The same levels' addresses for the anchor (a standard container of
    // script pointers does not compile); the owner keeps them alive.
    std::vector<uintptr_t> levels;
};

// 30 levels stored in a shuffled node order, the first ten awarded, the
// 11th open, the rest locked.
Chain& TheChain()
{
    static Chain chain = [] {
        StartRuntime();
        Chain c;
        c.owner = Kelto::Handle<ExpeditionOwner>(Kelto::New<ExpeditionOwner>());
        for (int32_t i = 0; i < kLevels; ++i)
        {
            const int32_t node = (i * 7) % kLevels + 1;
            auto* level = Kelto::New<ExpeditionLevelInfo>();
            level->Node = node;
            level->TeamID = 1000 + node;
            level->ID = node;
            level->State = node <= 10 ? LevelsState::AWARDED : node == 11 ? LevelsState::NORMAL : LevelsState::LOCK;
            c.owner->UpdateExpeditionLevel(level);
            c.levels.push_back(reinterpret_cast<uintptr_t>(level));
        }
        return c;
    }();
    return chain;
}

void BM_ChainQuery(benchmark::State& state)
{
    ExpeditionOwner* owner = TheChain().owner.Get();
    int64_t nodes = 0;
    for (auto _ : state)
    {
        ExpeditionOwner::Levels* list = owner->GetExpeditionLevelList();
        nodes += list->get_Item(kLevels / 2)->Node;
        benchmark::DoNotOptimize(list);
    }
    if (nodes != static_cast<int64_t>(state.iterations()) * (kLevels / 2 + 1))
        state.SkipWithError("the chain came back out of order");
}
BENCHMARK(BM_ChainQuery);

void BM_AnchorSortOfThePointers(benchmark::State& state)
{
    const std::vector<uintptr_t>& levels = TheChain().levels;
    auto node = [](uintptr_t level) { return reinterpret_cast<ExpeditionLevelInfo*>(level)->Node; };
    int64_t nodes = 0;
    for (auto _ : state)
    {
        std::vector<uintptr_t> copy(levels);
        std::sort(copy.begin(), copy.end(), [&](uintptr_t a, uintptr_t b) { return node(a) < node(b); });
        nodes += node(copy[kLevels / 2]);
        benchmark::DoNotOptimize(copy.data());
    }
    if (nodes != static_cast<int64_t>(state.iterations()) * (kLevels / 2 + 1))
        state.SkipWithError("the anchor sorted wrongly");
}
BENCHMARK(BM_AnchorSortOfThePointers);
}  // namespace
