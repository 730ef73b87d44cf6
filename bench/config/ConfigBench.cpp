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

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Literals/LiteralRegistry.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "Tests/ConfigTableRows.h"
#include "vask/zuv/main/ZuvConfigManager.h"
#include "vask/zuv/util/JsonUtil.h"

using vask::core::ByteArray;
using vask::zuv::main::ZuvConfigManager;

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
    std::ifstream in(std::string(LUDRA_SOURCE_ROOT) + "/tools/assetwriter/test-content/config/" + name,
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
                    configrows::ScaledTable(ReadConfig(tables.names[1] + ".json"), 1000000)};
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

void BM_LoadAndMapPrefab5MB(benchmark::State& state)
{
    PrefabTables& tables = Tables();
    for (auto _ : state)
    {
        auto* store = Kelto::New<ZuvConfigManager>();
        store->configData = tables.packed.Get();
        store->Init();
        for (size_t i = 0; i < tables.names.size(); ++i)
            benchmark::DoNotOptimize(vask::zuv::util::JsonUtil::ToObject(
                tables.rows[i], store->GetConfigBytes(Kelto::Str(tables.names[i]))));
    }
    state.SetBytesProcessed(state.iterations() * tables.bytes);
}
BENCHMARK(BM_LoadAndMapPrefab5MB)->Unit(benchmark::kMillisecond);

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
