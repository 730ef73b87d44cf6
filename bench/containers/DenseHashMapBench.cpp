// Lookups in the engine's dense hash map against std::unordered_map, 100k
// instance-identifier keys (the object registry's shape), half hits and half misses.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

#include "Runtime/Containers/DenseHashMap.h"
#include "Runtime/Containers/HashFunctions.h"

namespace
{
constexpr int kKeyCount = 100000;

struct Keys
{
    std::vector<int> stored;
    std::vector<int> probes;  // every stored key and as many absent ones, shuffled
};

const Keys& GetKeys()
{
    static const Keys keys = [] {
        Keys k;
        std::mt19937 random(12345);
        // Run-time instance identifiers: negative even numbers counting down.
        for (int i = 0; i < kKeyCount; ++i)
            k.stored.push_back(-12 - 2 * i);
        k.probes = k.stored;
        for (int i = 0; i < kKeyCount; ++i)
            k.probes.push_back(1 + 2 * static_cast<int>(random() % 1000000));
        std::shuffle(k.probes.begin(), k.probes.end(), random);
        return k;
    }();
    return keys;
}

void DenseHashMapLookup(benchmark::State& state)
{
    const Keys& keys = GetKeys();
    dense_hash_map<int, void*, InstanceIDHashFunctor> map;
    map.set_empty_key(0);
    map.set_deleted_key(-1);
    for (int key : keys.stored)
        map.insert({key, nullptr});
    size_t found = 0;
    for (auto _ : state)
    {
        for (int key : keys.probes)
            found += map.find(key) != map.end() ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.probes.size()));
}
BENCHMARK(DenseHashMapLookup);

void UnorderedMapLookup(benchmark::State& state)
{
    const Keys& keys = GetKeys();
    std::unordered_map<int, void*> map;
    for (int key : keys.stored)
        map.insert({key, nullptr});
    size_t found = 0;
    for (auto _ : state)
    {
        for (int key : keys.probes)
            found += map.find(key) != map.end() ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.probes.size()));
}
BENCHMARK(UnorderedMapLookup);

// The same hash for both, so the difference is the table itself.
void UnorderedMapJenkinsLookup(benchmark::State& state)
{
    const Keys& keys = GetKeys();
    std::unordered_map<int, void*, InstanceIDHashFunctor> map;
    for (int key : keys.stored)
        map.insert({key, nullptr});
    size_t found = 0;
    for (auto _ : state)
    {
        for (int key : keys.probes)
            found += map.find(key) != map.end() ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.probes.size()));
}
BENCHMARK(UnorderedMapJenkinsLookup);
}
