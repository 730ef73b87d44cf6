// Init of a configuration prefab of 5 MiB (MB/s): 600 tables of about 8 KiB
// of JSON text and 40 Lua sources, packed as the content builder packs them,
// unpacked into the store's map and handed to the Lua binding (registered,
// not run). The anchor is a memcpy of the same bytes: Init copies each table
// once into its own array, which is the floor of its work.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/main/ZuvConfigManager.h"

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
