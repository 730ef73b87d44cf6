// The inventory's lists and composition costs. Two figures:
//
// - GetGoodsListByGoodsType of one type over an inventory of 2,000 stacks of
//   6 types (one in ten empty). The anchor is the same work by hand on the
//   same data: the type's stacks in the same script list, already in
//   weighted order as the owner keeps them, filtered for a count above 0 and
//   copied into a new script list of the same capacity. Both sides add up
//   the counts of what they return, so neither copy can be dropped. Target:
//   at most 1.5x the anchor.
// - GetTotalCompositedCosts of a recipe three goods deep (a goods of two
//   composed parts, each of two composed parts, each of a chip and coins),
//   none of the parts held: the figure is reported, it has no anchor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Utilities/LogAssert.h"
#include "vask/dto/GoodsAlterDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/util/Enums.h"

void RegisterAllStrippedInternalCalls();  // Runtime/Export

using namespace vask::zuv::package;
using vask::zuv::basal::domain::DomainHost;
using vask::zuv::basal::domain::ItemModelOwner;

namespace
{
constexpr int32_t kStacks = 2000;
constexpr int32_t kTypes = 6;
constexpr GoodsType kTypeList[kTypes] = {GoodsType::PROP,       GoodsType::BOX,        GoodsType::EXP_PILL,
                                         GoodsType::EQUIP_CHIP, GoodsType::SOUL_STONE, GoodsType::WARE};

using Domains = System::Collections::Generic::Dictionary<System::Object*, System::Object*>;

struct Inventory
{
    Kelto::Handle<Domains> domains;
    Kelto::Handle<ItemModelOwner> registry;
    Kelto::Handle<GoodsOwner> owner;
    Kelto::Handle<GoodsOwner::GoodsList> chips;  // the owner's own sorted list of one type
    Kelto::Handle<GoodsModel> recipe;
};

GoodsModel* Row(ItemModelOwner* registry, int32_t id, const std::string& alias, GoodsType type, int32_t weight)
{
    auto* row = Kelto::New<GoodsModel>();
    row->ItemID = 1037000000 + id;
    row->Alias = Kelto::Str(alias);
    row->GoodsType = vask::zuv::util::Enums::GetName(type);
    row->WeightedValue = weight;
    registry->AddModel(row);
    return row;
}

void Costs(GoodsModel* row, std::initializer_list<std::pair<const char*, int32_t>> costs)
{
    for (auto [alias, amount] : costs)
    {
        row->CompositeCostList->Add(Kelto::Str(alias));
        row->CompositeCostNums->Add(amount);
    }
}

Inventory& Held()
{
    static Inventory inv;
    if (inv.owner)
        return inv;
    SetLogEntryHandler([](LogType, const char*, va_list) { return false; });
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    inv.domains = Kelto::Handle<Domains>(Kelto::New<Domains>());
    inv.registry = Kelto::Handle<ItemModelOwner>(Kelto::New<ItemModelOwner>());
    inv.owner = Kelto::Handle<GoodsOwner>(Kelto::New<GoodsOwner>());
    inv.domains.Get()->set_Item(System::TypeOfClass(Kelto::ClassOf<ItemModelOwner>()), inv.registry.Get());
    inv.domains.Get()->set_Item(System::TypeOfClass(Kelto::ClassOf<GoodsOwner>()), inv.owner.Get());
    Domains* domains = inv.domains.Get();
    DomainHost::SetDomains(DomainHost::DomainLookup::FromLambda([domains](System::Object* key) -> System::Object* {
        System::Object* found = nullptr;
        return domains->TryGetValue(key, found) ? found : nullptr;
    }));
    GoodsOwner::InstallGoodsCount();
    ItemModelOwner* registry = inv.registry.Get();
    for (int32_t i = 0; i < kStacks; ++i)
    {
        Row(registry, i + 1, "goods_" + std::to_string(i), kTypeList[i % kTypes], (i * 7919) % 1000);
        auto* alteration = Kelto::New<dto::GoodsAlterDTO>();
        alteration->set_itemID(1037000000 + i + 1);
        alteration->set_current(i % 10 == 0 ? 0 : i);
        inv.owner.Get()->updateGoods(alteration);
    }
    inv.chips = Kelto::Handle<GoodsOwner::GoodsList>(inv.owner.Get()->goodsMap_goodsType->get_Item(GoodsType::EQUIP_CHIP));

    auto* coin = Kelto::New<vask::zuv::basal::domain::ResourceModelImpl>();
    coin->ItemID = 1010000002;
    coin->Alias = Kelto::Str("coin");
    registry->AddModel(coin);
    GoodsModel* top = Row(registry, 5000, "top", GoodsType::EQUIP, 0);
    Costs(top, {{"mid_a", 1}, {"mid_b", 1}, {"coin", 500}});
    for (const char* mid : {"mid_a", "mid_b"})
    {
        GoodsModel* m = Row(registry, mid[4] == 'a' ? 5001 : 5002, mid, GoodsType::EQUIP_CHIP, 0);
        Costs(m, {{"low_a", 2}, {"low_b", 2}, {"coin", 100}});
    }
    for (const char* low : {"low_a", "low_b"})
    {
        GoodsModel* l = Row(registry, low[4] == 'a' ? 5003 : 5004, low, GoodsType::STEP_PILL, 0);
        Costs(l, {{"goods_3", 3}, {"coin", 10}});
    }
    inv.recipe = Kelto::Handle<GoodsModel>(top);
    return inv;
}

void BM_GetGoodsListByGoodsType(benchmark::State& state)
{
    Inventory& inv = Held();
    GoodsOwner* owner = inv.owner.Get();
    for (auto _ : state)
    {
        GoodsOwner::GoodsList* list = owner->GetGoodsListByGoodsType(GoodsType::EQUIP_CHIP);
        int64_t sum = 0;
        for (int32_t i = 0, n = list->get_Count(); i < n; ++i)
            sum += list->get_Item(i)->Number;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GetGoodsListByGoodsType);

void BM_FilterSortedListByHand(benchmark::State& state)
{
    Inventory& inv = Held();
    GoodsOwner::GoodsList* chips = inv.chips.Get();
    for (auto _ : state)
    {
        auto* list = Kelto::New<GoodsOwner::GoodsList>(chips->get_Count());
        for (int32_t i = 0, n = chips->get_Count(); i < n; ++i)
        {
            Goods* goods = chips->get_Item(i);
            if (goods->Number != 0)
                list->Add(goods);
        }
        int64_t sum = 0;
        for (int32_t i = 0, n = list->get_Count(); i < n; ++i)
            sum += list->get_Item(i)->Number;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FilterSortedListByHand);

void BM_GetTotalCompositedCostsThreeDeep(benchmark::State& state)
{
    Inventory& inv = Held();
    GoodsModel* recipe = inv.recipe.Get();
    int64_t demands = 0;
    for (auto _ : state)
    {
        GoodsModel::Demands* total = recipe->GetTotalCompositedCosts(recipe);
        demands += total->get_Count();
        benchmark::DoNotOptimize(total);
    }
    state.counters["demands"] = benchmark::Counter(double(demands) / double(state.iterations()));
}
BENCHMARK(BM_GetTotalCompositedCostsThreeDeep);
}  // namespace
