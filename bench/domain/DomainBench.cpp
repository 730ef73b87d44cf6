// The item registry. Two figures:
//
// - 1,000,000 GetModel calls over 50,000 registered models, by id and by
//   alias, in a shuffled order. The anchors are a bare std::unordered_map of
//   the same keys to the same model pointers (int32_t keys; std::string keys,
//   the queried strings copies of the stored ones as the registry's are) in
//   the same order: the registry must stay within 2x of them. Both sides add
//   up the pointers they find, so no lookup can be dropped, and neither calls
//   through the model.
// - Loading a 10,000-row JSON item table through DomainUtil::AddItemModelsByText
//   into a new registry (rows/s), against RapidJSON's parse of the same text
//   alone in its fastest form (in situ with its SSE2 scans, into a handler
//   that keeps nothing, the text copied first as in situ parsing needs).
#include <benchmark/benchmark.h>

#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/reader.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/vask/zuv/basal/domain/DomainTestRows.h"
#include "vask/zuv/basal/domain/DomainUtil.h"

void RegisterAllStrippedInternalCalls();  // Runtime/Export

using namespace vask::zuv::basal::domain;


namespace
{
constexpr int32_t kModels = 50000;
constexpr int32_t kLookups = 1000000;
constexpr int32_t kTableRows = 10000;

std::string AliasOf(int32_t i)
{
    return "goods_alias_" + std::to_string(i);
}

struct Registry
{
    Kelto::Handle<ItemModelOwner> owner;
    Kelto::Handle<Kelto::Array<System::String*>> aliasKeys;  // copies of the stored aliases, in lookup order
    std::vector<int32_t> idKeys;
    std::vector<std::string> textKeys;
    // The anchors hold the models' addresses as numbers (a standard container
    // of script pointers does not compile); the array below keeps them alive.
    std::unordered_map<int32_t, uintptr_t> byId;
    std::unordered_map<std::string, uintptr_t> byAlias;
    Kelto::Handle<Kelto::Array<ItemModel*>> models;
};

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

Registry& Models()
{
    static Registry r;
    if (r.owner)
        return r;
    StartRuntime();
    r.owner = Kelto::Handle<ItemModelOwner>(Kelto::New<ItemModelOwner>());
    r.models = Kelto::Handle<Kelto::Array<ItemModel*>>(Kelto::Array<ItemModel*>::New(kModels));
    for (int32_t i = 0; i < kModels; ++i)
    {
        auto* row = Kelto::New<domainrows::ItemRow>();
        row->ItemID = static_cast<int32_t>(ZuvItemType::GOODS) + i;
        row->Alias = Kelto::Str(AliasOf(i));
        r.owner->AddModel(row);
        (*r.models.Get())[i] = row;
        r.byId.emplace(row->ItemID, reinterpret_cast<uintptr_t>(static_cast<ItemModel*>(row)));
        r.byAlias.emplace(AliasOf(i), reinterpret_cast<uintptr_t>(static_cast<ItemModel*>(row)));
    }
    std::mt19937 draw(20240601);
    std::uniform_int_distribution<int32_t> pick(0, kModels - 1);
    r.aliasKeys = Kelto::Handle<Kelto::Array<System::String*>>(Kelto::Array<System::String*>::New(kLookups));
    for (int32_t k = 0; k < kLookups; ++k)
    {
        const int32_t i = pick(draw);
        r.idKeys.push_back(static_cast<int32_t>(ZuvItemType::GOODS) + i);
        r.textKeys.push_back(AliasOf(i));
        (*r.aliasKeys.Get())[k] = Kelto::Str(r.textKeys.back());
    }
    return r;
}

void BM_GetModelById(benchmark::State& state)
{
    Registry& r = Models();
    ItemModelOwner* owner = r.owner.Get();
    for (auto _ : state)
    {
        uintptr_t sum = 0;
        for (int32_t key : r.idKeys)
            sum += reinterpret_cast<uintptr_t>(owner->GetModel(key));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_GetModelById)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapById(benchmark::State& state)
{
    Registry& r = Models();
    for (auto _ : state)
    {
        uintptr_t sum = 0;
        for (int32_t key : r.idKeys)
            sum += r.byId.find(key)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_UnorderedMapById)->Unit(benchmark::kMillisecond);

void BM_GetModelByAlias(benchmark::State& state)
{
    Registry& r = Models();
    ItemModelOwner* owner = r.owner.Get();
    Kelto::Array<System::String*>* keys = r.aliasKeys.Get();
    for (auto _ : state)
    {
        uintptr_t sum = 0;
        for (int32_t k = 0; k < kLookups; ++k)
            sum += reinterpret_cast<uintptr_t>(owner->GetModel((*keys)[k].Get()));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_GetModelByAlias)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapByAlias(benchmark::State& state)
{
    Registry& r = Models();
    for (auto _ : state)
    {
        uintptr_t sum = 0;
        for (const std::string& key : r.textKeys)
            sum += r.byAlias.find(key)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_UnorderedMapByAlias)->Unit(benchmark::kMillisecond);

// ---- The table load.

struct Table
{
    std::string text;
    Kelto::Handle<vask::core::ByteArray> bytes;
    Kelto::Handle<System::Collections::Generic::Dictionary<System::Object*, System::Object*>> domains;
};

Table& GoodsTable()
{
    static Table t;
    if (t.bytes)
        return t;
    StartRuntime();
    t.text = "{\"ModelList\":[";
    for (int32_t i = 0; i < kTableRows; ++i)
    {
        if (i > 0)
            t.text += ',';
        t.text += "{\"ItemID\":" + std::to_string(static_cast<int32_t>(ZuvItemType::GOODS) + i) + ",\"Alias\":\"" +
                  AliasOf(i) + "\",\"Name\":\"Goods " + std::to_string(i % 1000) +
                  "\",\"Desc\":\"Opens a chest of the " + std::to_string(i % 100) + "th floor\"}";
    }
    t.text += "]}";
    t.bytes = Kelto::Handle<vask::core::ByteArray>(vask::core::ByteArray::New(static_cast<int32_t>(t.text.size())));
    std::memcpy(t.bytes->Elements(), t.text.data(), t.text.size());
    using Map = System::Collections::Generic::Dictionary<System::Object*, System::Object*>;
    t.domains = Kelto::Handle<Map>(Kelto::New<Map>());
    DomainHost::SetDomains(DomainHost::DomainLookup::FromLambda([](System::Object* key) -> System::Object* {
        System::Object* found = nullptr;
        return GoodsTable().domains->TryGetValue(key, found) ? found : nullptr;
    }));
    DomainHost::SetTables(DomainHost::TableBytes::FromLambda(
        [](System::String*) -> vask::core::ByteArray* { return GoodsTable().bytes.Get(); }));
    return t;
}

void BM_LoadGoodsTable10000Rows(benchmark::State& state)
{
    Table& t = GoodsTable();
    System::Object* key = System::TypeOfClass(Kelto::ClassOf<ItemModelOwner>());
    for (auto _ : state)
    {
        t.domains->set_Item(key, Kelto::New<ItemModelOwner>());
        auto* package = DomainUtil::AddItemModelsByText<domainrows::ItemRow>(Kelto::Str("GoodsModel"));
        if (package == nullptr || package->get_ModelList()->get_Count() != kTableRows)
            state.SkipWithError("the table did not load");
        benchmark::DoNotOptimize(package);
    }
    state.SetItemsProcessed(state.iterations() * kTableRows);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(t.text.size()));
}
BENCHMARK(BM_LoadGoodsTable10000Rows)->Unit(benchmark::kMillisecond);

// Counts what it is handed, keeps nothing.
struct NullHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, NullHandler>
{
    bool Default() { return ++events != 0; }
    size_t events = 0;
};

void BM_RapidJsonParseGoodsTable10000Rows(benchmark::State& state)
{
    Table& t = GoodsTable();
    std::vector<char> copy(t.text.size() + 1);
    for (auto _ : state)
    {
        std::memcpy(copy.data(), t.text.c_str(), t.text.size() + 1);
        rapidjson::InsituStringStream in(copy.data());
        NullHandler handler;
        rapidjson::Reader reader;
        if (reader.Parse<rapidjson::kParseInsituFlag>(in, handler).IsError())
            state.SkipWithError("the table did not parse");
        benchmark::DoNotOptimize(handler.events);
    }
    state.SetItemsProcessed(state.iterations() * kTableRows);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(t.text.size()));
}
BENCHMARK(BM_RapidJsonParseGoodsTable10000Rows)->Unit(benchmark::kMillisecond);
}  // namespace
