// Two figures. Init of a configuration prefab of 5 MiB (MB/s): 600 tables of about 8 KiB
// of JSON text and 40 Lua sources, packed as the content builder packs them,
// unpacked into the store's map and handed to the Lua binding (registered,
// not run). The anchor is a memcpy of the same bytes: Init copies each table
// once into its own array, which is the floor of its work.
#include <benchmark/benchmark.h>

// As the mapping reads: with RapidJSON's vector scans.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/reader.h>

#include <time.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/MeasureInChild.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Tests/vask/zuv/util/ConfigTableRows.h"
#include "vask/zuv/basal/config/ZuvConfigManager.h"
#include "vask/zuv/context/ZuvContextLiterals.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/util/JsonUtil.h"

using vask::core::ByteArray;
using vask::zuv::main::ZuvConfigManager;

// The load and mapping below in each collection mode, stop-the-world being the
// anchor: the incremental mode's write barrier reports every pointer store
// and every new object, and the load runs in bulk loads, where allocation
// does no marking. The mode is chosen before the runtime starts, so these
// run first, each in a child process of its own that starts the runtime in
// its mode (defined below): min and median CPU and wall time of 15 loads and
// mappings after one to warm up.
namespace
{
void BM_LoadAndMapPrefab5MBInMode(benchmark::State& state, Kelto::CollectionMode mode);
}
BENCHMARK_CAPTURE(BM_LoadAndMapPrefab5MBInMode, stop_the_world, Kelto::CollectionMode::kStopTheWorld)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAndMapPrefab5MBInMode, incremental, Kelto::CollectionMode::kIncremental)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

namespace
{
struct Packed
{
    Kelto::Handle<ByteArray> tables;
    Kelto::Handle<ByteArray> lua;
    int64_t bytes = 0;
};

Packed& Prefab()
{
    static Packed packed;
    if (packed.tables)
        return packed;
    Kelto::Initialize();
    vask::core::LuaTable::SetLogSink(vask::core::LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
    std::string row = "{\"id\": 1000001, \"name\": \"A sword of the morning\", \"quality\": 3, \"price\": 250},";
    auto* names = Kelto::Array<System::String*>::New(600);
    auto* contents = Kelto::Array<ByteArray*>::New(600);
    for (int32_t i = 0; i < 600; ++i)
    {
        std::string text = "{\"ModelList\": [";
        while (text.size() < 8600)
            text += row;
        text += "{}]}";
        (*names)[i] = Kelto::Str("Table" + std::to_string(i));
        (*contents)[i] = ByteArray::New(static_cast<int32_t>(text.size()));
        std::memcpy((*contents)[i]->Elements(), text.data(), text.size());
    }
    auto* luaNames = Kelto::Array<System::String*>::New(40);
    auto* sources = Kelto::Array<System::String*>::New(40);
    for (int32_t i = 0; i < 40; ++i)
    {
        (*luaNames)[i] = Kelto::Str("Rule" + std::to_string(i) + ".lua");
        std::string source = "Rule" + std::to_string(i) + " = {}\n";
        while (source.size() < 2000)
            source += "function Rule" + std::to_string(i) + ":f" + std::to_string(source.size()) + "(x) return x * 2 end\n";
        (*sources)[i] = Kelto::Str(source);
    }
    auto* packer = Kelto::New<ZuvConfigManager>();
    packer->PackConfigs(names, contents);
    packer->PackLuaSources(luaNames, sources);
    packed.tables = Kelto::Handle<ByteArray>(packer->configData.Get());
    packed.lua = Kelto::Handle<ByteArray>(packer->luaData.Get());
    packed.bytes = packed.tables->m_Length + packed.lua->m_Length;
    return packed;
}

void BM_ConfigInit5MiB(benchmark::State& state)
{
    Packed& packed = Prefab();
    for (auto _ : state)
    {
        auto* store = Kelto::New<ZuvConfigManager>();
        store->configData = packed.tables.Get();
        store->luaData = packed.lua.Get();
        benchmark::DoNotOptimize(store->Init());
        benchmark::DoNotOptimize(store->GetConfigBytes(Kelto::Str("Table599")));
    }
    state.SetBytesProcessed(state.iterations() * packed.bytes);
}
BENCHMARK(BM_ConfigInit5MiB)->Unit(benchmark::kMillisecond);

// The anchor: one copy of the same bytes.
void BM_Memcpy5MiB(benchmark::State& state)
{
    Packed& packed = Prefab();
    std::vector<uint8_t> to(static_cast<size_t>(packed.bytes));
    for (auto _ : state)
    {
        std::memcpy(to.data(), packed.tables->Elements(), static_cast<size_t>(packed.tables->m_Length));
        std::memcpy(to.data() + packed.tables->m_Length, packed.lua->Elements(), static_cast<size_t>(packed.lua->m_Length));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * packed.bytes);
}
BENCHMARK(BM_Memcpy5MiB)->Unit(benchmark::kMillisecond);
}  // namespace

// Load plus mapping of the configuration prefab's tables (the content
// builder's test content) scaled to about 5 MB: the store's Init over the
// packed tables, then each table's bytes mapped into its rows. The anchor,
// BM_RapidJsonParsePrefab5MB, is RapidJSON's parse alone of the same texts in
// its fastest form (in situ with its SSE2 scans, into a handler that keeps
// nothing, each text copied first as in situ parsing needs); the mapping must
// stay within 1.5x of it.
namespace
{
struct PrefabTables
{
    Kelto::Handle<ByteArray> packed;
    std::vector<std::string> names;
    std::vector<std::string> texts;
    std::vector<Kelto::ScriptClass*> rows;
    int64_t bytes = 0;
};

std::string ReadConfig(const std::string& name)
{
    std::ifstream in(std::string(LUDRA_SOURCE_ROOT) + "/Tests/fixtures/config/" + name,
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

PrefabTables& Tables()
{
    static PrefabTables tables;
    if (tables.packed)
        return tables;
    Prefab();  // starts the runtime
    tables.names = {"GoodsModel", LudraLiterals::kPropertiesTextName};
    tables.texts = {configrows::ScaledTable(ReadConfig("GoodsModel.json"), 4000000),
                    configrows::ScaledTable(ReadConfig("PropertyTable.json"), 1000000)};
    tables.rows = {Kelto::ClassOf<configrows::GoodsTable>(), Kelto::ClassOf<configrows::PropertyTable>()};
    auto* names = Kelto::Array<System::String*>::New(2);
    auto* contents = Kelto::Array<ByteArray*>::New(2);
    for (int32_t i = 0; i < 2; ++i)
    {
        (*names)[i] = Kelto::Str(tables.names[static_cast<size_t>(i)]);
        const std::string& text = tables.texts[static_cast<size_t>(i)];
        (*contents)[i] = ByteArray::New(static_cast<int32_t>(text.size()));
        std::memcpy((*contents)[i]->Elements(), text.data(), text.size());
        tables.bytes += static_cast<int64_t>(text.size());
    }
    auto* packer = Kelto::New<ZuvConfigManager>();
    packer->PackConfigs(names, contents);
    tables.packed = Kelto::Handle<ByteArray>(packer->configData.Get());
    return tables;
}

void LoadAndMap(PrefabTables& tables)
{
    auto* store = Kelto::New<ZuvConfigManager>();
    store->configData = tables.packed.Get();
    store->Init();
    for (size_t i = 0; i < tables.names.size(); ++i)
        benchmark::DoNotOptimize(vask::zuv::util::JsonUtil::ToObject(
            tables.rows[i], store->GetConfigBytes(Kelto::Str(tables.names[i]))));
}

void BM_LoadAndMapPrefab5MB(benchmark::State& state)
{
    PrefabTables& tables = Tables();
    for (auto _ : state)
        LoadAndMap(tables);
    state.SetBytesProcessed(state.iterations() * tables.bytes);
}
BENCHMARK(BM_LoadAndMapPrefab5MB)->Unit(benchmark::kMillisecond);

double Now(clockid_t clock)
{
    timespec t;
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The figures a mode's child hands back: min and median CPU and wall time of
// a load and mapping, collections over the rounds, the heap at the end.
constexpr int kRounds = 15;
const char* const kModeCounters[] = {"cpu_min_ms", "cpu_median_ms", "wall_min_ms", "wall_median_ms", "collections",
                                     "heap_MB"};
constexpr size_t kModeCounterCount = sizeof(kModeCounters) / sizeof(kModeCounters[0]);

void MeasureMode(Kelto::CollectionMode mode, double (&out)[kModeCounterCount])
{
    Kelto::SetCollectionMode(mode);
    PrefabTables& tables = Tables();
    LoadAndMap(tables);  // the first round warms the caches and the heap
    std::vector<double> cpu, wall;
    const size_t collectionsBefore = Kelto::GetCollectionCount();
    for (int r = 0; r < kRounds; ++r)
    {
        const double c = Now(CLOCK_THREAD_CPUTIME_ID), w = Now(CLOCK_MONOTONIC);
        LoadAndMap(tables);
        cpu.push_back(Now(CLOCK_THREAD_CPUTIME_ID) - c);
        wall.push_back(Now(CLOCK_MONOTONIC) - w);
    }
    const double collections = static_cast<double>(Kelto::GetCollectionCount() - collectionsBefore);
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    const double figures[kModeCounterCount] = {cpu.front(), cpu[cpu.size() / 2], wall.front(), wall[wall.size() / 2],
                                               collections,
                                               static_cast<double>(Kelto::GetHeapSize()) / (1 << 20)};
    std::copy(std::begin(figures), std::end(figures), out);
}

void BM_LoadAndMapPrefab5MBInMode(benchmark::State& state, Kelto::CollectionMode mode)
{
    if (Kelto::IsInitialized())
    {
        state.SkipWithError("the runtime started before this mode's child could choose its mode");
        return;
    }
    double figures[kModeCounterCount] = {};
    for (auto _ : state)
    {
        if (!bench::MeasureInChild([mode](double (&f)[kModeCounterCount]) { MeasureMode(mode, f); }, figures))
        {
            state.SkipWithError("the measuring child failed");
            return;
        }
    }
    for (size_t i = 0; i < kModeCounterCount; ++i)
        state.counters[kModeCounters[i]] = figures[i];
}

void BM_RapidJsonParsePrefab5MB(benchmark::State& state)
{
    PrefabTables& tables = Tables();
    std::vector<char> buffer;
    for (auto _ : state)
    {
        for (const std::string& text : tables.texts)
        {
            // NUL-terminated and padded for the vector scans' aligned blocks.
            buffer.assign(text.begin(), text.end());
            buffer.insert(buffer.end(), 17, '\0');
            rapidjson::InsituStringStream stream(buffer.data());
            rapidjson::BaseReaderHandler<> nothing;
            benchmark::DoNotOptimize(rapidjson::Reader().Parse<rapidjson::kParseInsituFlag>(stream, nothing).Code());
        }
    }
    state.SetBytesProcessed(state.iterations() * tables.bytes);
}
BENCHMARK(BM_RapidJsonParsePrefab5MB)->Unit(benchmark::kMillisecond);
}  // namespace
