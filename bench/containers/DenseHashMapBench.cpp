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

// Fills the map with every stored key, then probes it with the mixed set.
template <class Map>
void Lookup(benchmark::State& state, Map& map)
{
    const Keys& keys = GetKeys();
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

void DenseHashMapLookup(benchmark::State& state)
{
    dense_hash_map<int, void*, InstanceIDHashFunctor> map;
    map.set_empty_key(0);
    map.set_deleted_key(-1);
    Lookup(state, map);
}
BENCHMARK(DenseHashMapLookup);

void UnorderedMapLookup(benchmark::State& state)
{
    std::unordered_map<int, void*> map;
    Lookup(state, map);
}
BENCHMARK(UnorderedMapLookup);

// The same hash for both, so the difference is the table itself.
void UnorderedMapJenkinsLookup(benchmark::State& state)
{
    std::unordered_map<int, void*, InstanceIDHashFunctor> map;
    Lookup(state, map);
}
BENCHMARK(UnorderedMapJenkinsLookup);
}
