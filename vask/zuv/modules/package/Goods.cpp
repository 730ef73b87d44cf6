/*
 * Keeps the player's stacks of goods and brings them up to date from server messages. AddGoods
 * enters one Goods object in a plain list and in maps by id, alias and type, so a later change of
 * its Number shows through all of them. A stack that falls to 0 stays in place, and the list and
 * HasGoods queries leave it out. AddGameGoods fills the owners from a full list, ApplyAlterations
 * then sets new counts and announces the change once. The sale side is a second owner with stacks
 * of its own.
 */
#include "vask/zuv/modules/package/Goods.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/GoodsAlterDTO.h"
#include "vask/dto/GoodsDTO.h"
#include "vask/dto/GoodsListDTO.h"
#include "vask/dto/WithAlterDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackageEvents.h"

namespace vask::zuv::package
{
using basal::domain::DomainUtil;

// Looks the row up at the first call and keeps it, so ItemID has to be set before anything about
// the stack is asked and must not change afterwards.
GoodsModel* Goods::GetModel()
{
    if (model == nullptr)
        model = DomainUtil::GetModel<GoodsModel>(ItemID);
    return model;
}

System::String* Goods::get_Alias()
{
    return GetModel()->Alias;
}

GoodsType Goods::get_GoodsType()
{
    return GetModel()->GetGoodsType();
}

basal::domain::Quality Goods::GetGoodsQuality()
{
    return GetModel()->GetQuality();
}

int32_t Goods::get_FighterExpNum()
{
    return GetModel()->FighterExpNum;
}

int32_t Goods::GetWareMagicExp()
{
    return GetModel()->WareQualityExp;
}

int32_t Goods::GetWareStarExp()
{
    return GetModel()->WareStarExp;
}

int32_t Goods::GetWareStar()
{
    return GetModel()->WareStar;
}

int32_t Goods::GetWeightedValue()
{
    return GetModel()->WeightedValue;
}

int32_t Goods::GetSellPrice()
{
    return GetModel()->SellPrice;
}

// Asks whether this stack alone holds enough for the first thing it can become. With a goods cost
// of 4, a Number of 3 answers false and 4 answers true. Other costs, such as coins, are not looked
// at.
bool Goods::CanDoComposited()
{
    // The cast gives null both when the row leads to nothing and when its product is not a goods
    // row.
    auto* target = dynamic_cast<GoodsModel*>(GetModel()->GetFirstCompositeModel());
    if (target == nullptr)
        return false;
    basal::domain::DemandResult* cost = target->GetFirstCompositedGoodsCost();
    return cost != nullptr && Number >= cost->GetExpectValue();
}

void GoodsOwner::Ctor()
{
    goodsList = Kelto::New<GoodsList>();
    goodsMap_ID = Kelto::New<IdMap>();
    goodsMap_alias = Kelto::New<AliasMap>();
    goodsMap_goodsType = Kelto::New<TypeMap>();
}

namespace
{
// The place after the last stack that weighs as much as the stack or more,
// so that stacks of one weight stay in the order they came.
int32_t WeightedPlace(GoodsOwner::GoodsList* list, int32_t weight)
{
    // A binary search that needs the list in falling weight. For weights 9, 5, 5, 2 and a new 5:
    // mid 2 holds 5, so low becomes 3; mid 3 holds 2, so high becomes 3; the answer is 3, behind
    // both fives.
    int32_t low = 0;
    int32_t high = list->get_Count();
    while (low < high)
    {
        const int32_t mid = low + (high - low) / 2;
        if (list->get_Item(mid)->GetWeightedValue() >= weight)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// Two lists in weighted order merged into a new one, the first's stacks
// ahead of the second's of equal weight.
GoodsOwner::GoodsList* Merge(GoodsOwner::GoodsList* a, GoodsOwner::GoodsList* b)
{
    auto* merged = Kelto::New<GoodsOwner::GoodsList>(a->get_Count() + b->get_Count());
    int32_t i = 0;
    int32_t j = 0;
    while (i < a->get_Count() && j < b->get_Count())
    {
        // The comparison is strict so that a tie takes from a. With a = 5, 2 and b = 5, 3 the
        // result is a's 5, b's 5, 3, 2. SortByWeighted keeps equal stacks in order only because of
        // this.
        if (b->get_Item(j)->GetWeightedValue() > a->get_Item(i)->GetWeightedValue())
            merged->Add(b->get_Item(j++));
        else
            merged->Add(a->get_Item(i++));
    }
    for (; i < a->get_Count(); ++i)
        merged->Add(a->get_Item(i));
    for (; j < b->get_Count(); ++j)
        merged->Add(b->get_Item(j));
    return merged;
}

// Answers a new list, so callers can sort or change it without touching the type map's own. The
// order is kept, which lets the result go straight into Merge.
GoodsOwner::GoodsList* NonEmpty(GoodsOwner::GoodsList* list)
{
    auto* held = Kelto::New<GoodsOwner::GoodsList>(list->get_Count());
    for (int32_t i = 0, n = list->get_Count(); i < n; ++i)
    {
        Goods* goods = list->get_Item(i);
        if (goods->Number != 0)
            held->Add(goods);
    }
    return held;
}
}  // namespace

// Enters a stack in all four containers. An id that is already there is ignored: the first stack
// and its Number stay, and nothing is added up.
void GoodsOwner::AddGoods(Goods* goods)
{
    Kelto::NotNull(goods);
    if (goodsMap_ID->ContainsKey(goods->ID))
        return;
    // Everything that can fail is read before any container changes.
    System::String* alias = goods->get_Alias();
    const package::GoodsType type = goods->get_GoodsType();
    goodsMap_ID->set_Item(goods->ID, goods);
    goodsMap_alias->set_Item(alias, goods);
    goodsList->Add(goods);
    GoodsList* ofType = nullptr;
    if (!goodsMap_goodsType->TryGetValue(type, ofType))
    {
        ofType = Kelto::New<GoodsList>();
        goodsMap_goodsType->set_Item(type, ofType);
    }
    // Placing each stack as it comes keeps every type's list in weighted order, which
    // GetGoodsListByGoodsType relies on. The weight needs no new lookup, as get_Alias has already
    // made the stack keep its row.
    ofType->Insert(WeightedPlace(ofType, goods->GetWeightedValue()), goods);
}

// The record carries the new total and not a difference: a stack of 5 altered to 3 holds 3. A
// negative count is refused before any stack is made for it.
void GoodsOwner::updateGoods(dto::GoodsAlterDTO* dto)
{
    Kelto::NotNull(dto);
    if (dto->get_current() < 0)
        Kelto::Raise<System::ArgumentOutOfRangeException>("Goods " + std::to_string(dto->get_itemID()) +
                                                          " altered to the negative count " +
                                                          std::to_string(dto->get_current()));
    const int64_t key = dto->get_itemID();
    Goods* goods = FindGoods(key);
    if (goods == nullptr)
    {
        goods = Kelto::New<Goods>();
        // The id is the item id, so there is one stack per item, and the next alteration finds it
        // by the same key.
        goods->ID = key;
        goods->ItemID = dto->get_itemID();
        goods->Number = 0;
        // Raises when the item has no row, and then no container holds the new stack.
        AddGoods(goods);
    }
    goods->Number = dto->get_current();
}

Goods* GoodsOwner::FindGoods(int64_t id)
{
    Goods* goods = nullptr;
    return goodsMap_ID->TryGetValue(id, goods) ? goods : nullptr;
}

Goods* GoodsOwner::FindGoods(System::String* alias)
{
    Goods* goods = nullptr;
    return alias != nullptr && goodsMap_alias->TryGetValue(alias, goods) ? goods : nullptr;
}

// For callers that know the id is there. FindGoods is the form that answers null for an unknown
// one.
Goods* GoodsOwner::GetGoodsByID(int64_t id)
{
    return goodsMap_ID->get_Item(id);
}

Goods* GoodsOwner::GetGoodsByAlias(System::String* alias)
{
    return goodsMap_alias->get_Item(alias);
}

// A stack can be known and empty, so finding it is not enough: the count has to be above 0.
bool GoodsOwner::HasGoods(int64_t id)
{
    Goods* goods = FindGoods(id);
    return goods != nullptr && goods->Number > 0;
}

bool GoodsOwner::HasGoods(System::String* alias)
{
    Goods* goods = FindGoods(alias);
    return goods != nullptr && goods->Number > 0;
}

int32_t GoodsOwner::GetGoodsNum(int64_t itemID)
{
    Goods* goods = FindGoods(itemID);
    return goods != nullptr ? goods->Number : 0;
}

int32_t GoodsOwner::GetGoodsNum(System::String* alias)
{
    Goods* goods = FindGoods(alias);
    return goods != nullptr ? goods->Number : 0;
}

// Would adding value push the stack past its row's OverlapNumber? With 95 held and a limit of 99,
// adding 4 answers false and adding 5 answers true. When none is held the answer is false,
// whatever the value.
bool GoodsOwner::IsOverlap(System::String* alias, int32_t value)
{
    if (!HasGoods(alias))
        return false;
    Goods* goods = FindGoods(alias);
    return int64_t{goods->Number} + value > goods->GetModel()->OverlapNumber;
}

bool GoodsOwner::IsOverlap(int32_t itemID, int32_t value)
{
    if (!HasGoods(int64_t{itemID}))
        return false;
    Goods* goods = FindGoods(int64_t{itemID});
    // The sum is made in 64 bits, since two large int32 counts could overflow.
    return int64_t{goods->Number} + value > goods->GetModel()->OverlapNumber;
}

GoodsOwner::GoodsList* GoodsOwner::GetGoodsListByGoodsType(package::GoodsType type)
{
    GoodsList* ofType = nullptr;
    if (!goodsMap_goodsType->TryGetValue(type, ofType))
        return Kelto::New<GoodsList>();
    return NonEmpty(ofType);
}

GoodsOwner::GoodsList* GoodsOwner::GetGoodsListByGoodsType(Types* typeList)
{
    // Each type's list is in weighted order already: merging them gives the
    // one order a sort of all of them would.
    auto* result = Kelto::New<GoodsList>();
    // For equal weights the type named earlier comes first. A type named twice gives its stacks
    // twice.
    for (int32_t i = 0, n = Kelto::NotNull(typeList)->get_Count(); i < n; ++i)
        result = Merge(result, GetGoodsListByGoodsType(typeList->get_Item(i)));
    return result;
}

GoodsOwner::GoodsList* GoodsOwner::GetGoodsListByGoodsAlias(Texts* aliasList)
{
    auto* result = Kelto::New<GoodsList>();
    for (int32_t i = 0, n = Kelto::NotNull(aliasList)->get_Count(); i < n; ++i)
    {
        // Null and unknown aliases are skipped. The hits come in the order of the aliases, hence
        // the sort at the end.
        Goods* goods = FindGoods(aliasList->get_Item(i));
        if (goods != nullptr && goods->Number != 0)
            result->Add(goods);
    }
    SortByWeighted(result);
    return result;
}

GoodsModel* GoodsOwner::GetModel(System::String* alias)
{
    return DomainUtil::GetModel<GoodsModel>(alias);
}

GoodsModel* GoodsOwner::GetModel(int32_t itemID)
{
    return DomainUtil::GetModel<GoodsModel>(itemID);
}

GoodsOwner::Models* GoodsOwner::GetGoodsModelList()
{
    return DomainUtil::get_ItemModelOwner()->getModelList<GoodsModel>(basal::domain::ZuvItemType::GOODS);
}

// Goes through all goods rows at each call and answers a new list in their order, so a caller that
// asks often should keep the result.
GoodsOwner::Models* GoodsOwner::GetGoodsModelByType(package::GoodsType type)
{
    Models* all = GetGoodsModelList();
    auto* ofType = Kelto::New<Models>();
    for (int32_t i = 0, n = all->get_Count(); i < n; ++i)
        if (all->get_Item(i)->GetGoodsType() == type)
            ofType->Add(all->get_Item(i));
    return ofType;
}

// Negative when a is the heavier, which puts heavy stacks first: weights 9 and 4 give -5.
int32_t GoodsOwner::CompareByWeighted(Goods* a, Goods* b)
{
    return Kelto::NotNull(b)->GetWeightedValue() - Kelto::NotNull(a)->GetWeightedValue();
}

void GoodsOwner::SortByWeighted(GoodsList* list)
{
    // Bottom-up merges of runs that double in length.
    const int32_t count = Kelto::NotNull(list)->get_Count();
    // Each stack starts as a run of its own, which is trivially in order, as Merge requires of
    // both its lists.
    auto* runs = Kelto::New<System::Collections::Generic::List<GoodsList*>>(count);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* run = Kelto::New<GoodsList>(1);
        run->Add(list->get_Item(i));
        runs->Add(run);
    }
    while (runs->get_Count() > 1)
    {
        auto* next = Kelto::New<System::Collections::Generic::List<GoodsList*>>(runs->get_Count() / 2 + 1);
        // Neighbours are merged in pairs and an odd last run is carried over unchanged, so 5 runs
        // become 3, then 2, then 1. Merging only neighbours, left before right, keeps equal stacks
        // in their first order.
        for (int32_t i = 0; i < runs->get_Count(); i += 2)
            next->Add(i + 1 < runs->get_Count() ? Merge(runs->get_Item(i), runs->get_Item(i + 1)) : runs->get_Item(i));
        runs = next;
    }
    // An empty list has no run to read. Otherwise the result is written back into the caller's own
    // list.
    if (count > 0)
        for (int32_t i = 0; i < count; ++i)
            list->set_Item(i, runs->get_Item(0)->get_Item(i));
}

// Fills both owners from the server's full list. A null list, null entry or null owner is passed
// over, and an item an owner already has keeps its stack and number.
void GoodsOwner::AddGameGoods(dto::GoodsListDTO* list, GoodsOwner* owner, GoodsOwner* sellOwner)
{
    auto* entries = list != nullptr ? list->get_goodsList() : nullptr;
    for (int32_t i = 0, n = entries != nullptr ? entries->get_Count() : 0; i < n; ++i)
    {
        dto::GoodsDTO* entry = entries->get_Item(i);
        if (entry == nullptr)
            continue;
        for (GoodsOwner* target : {owner, sellOwner})
        {
            if (target == nullptr)
                continue;
            // Each owner gets its own object, so a count changed in one does not show in the
            // other.
            auto* goods = Kelto::New<Goods>();
            goods->ItemID = entry->get_itemID();
            goods->ID = entry->get_itemID();
            goods->Number = entry->get_number();
            try
            {
                target->AddGoods(goods);
            }
            catch (const Kelto::ScriptThrow& e)
            {
                // An entry that raises, for example for an item without a row, is logged and the
                // remaining ones are still added.
                LudraEngine::Debug::LogException(e.Get());
            }
        }
    }
}

// Takes any message. One that carries no goods alterations returns early and announces nothing.
void GoodsOwner::ApplyAlterations(System::Object* message)
{
    auto* block = dynamic_cast<dto::WithAlterDTO*>(message);
    auto* alterations = block != nullptr ? block->get__goodsAlterList() : nullptr;
    if (alterations == nullptr)
        return;
    auto* owner = DomainUtil::GD<GoodsOwner>();
    auto* sellOwner = DomainUtil::GD<SellGoodsOwner>();
    for (int32_t i = 0, n = alterations->get_Count(); i < n; ++i)
    {
        dto::GoodsAlterDTO* alteration = alterations->get_Item(i);
        if (alteration == nullptr)
            continue;
        for (GoodsOwner* target : {owner, static_cast<GoodsOwner*>(sellOwner)})
        {
            if (target == nullptr)
                continue;
            try
            {
                target->updateGoods(alteration);
            }
            catch (const Kelto::ScriptThrow& e)
            {
                // A refused alteration, such as a negative count, costs only itself: the other
                // owner and the rest of the list are still brought up to date.
                LudraEngine::Debug::LogException(e.Get());
            }
        }
    }
    // Triggered once after the whole list, so listeners read the final counts and not a state
    // halfway through.
    PackageEvents::get_INS()->onGoodsChanged->Trigger(owner, Kelto::New<vask::core::EventArgs>());
}

void GoodsOwner::InstallGoodsCount()
{
    // The domain layer asks for counts through these hooks. The owner is looked up at each call
    // and not captured, so installing before an owner is registered works: until then the count is
    // 0 and the overlap false.
    basal::domain::DomainHost::SetGoods(basal::domain::DomainHost::GoodsNumber::FromLambda([](int64_t goodsID) {
        auto* owner = DomainUtil::GD<GoodsOwner>();
        return owner != nullptr ? owner->GetGoodsNum(goodsID) : 0;
    }));
    basal::domain::DomainHost::SetGoodsOverlap(
        basal::domain::DomainHost::GoodsOverlap::FromLambda([](int32_t itemID, int32_t num) {
            auto* owner = DomainUtil::GD<GoodsOwner>();
            return owner != nullptr && owner->IsOverlap(itemID, num);
        }));
}

void SellGoodsOwner::Ctor()
{
    // The base part has to run first, as it makes the containers that AddGoods and the inherited
    // queries use.
    GoodsOwner::Ctor();
    sellGoodsMap = Kelto::New<SellMap>();
}

// Reads the stacks set by SetSellGoods, which are kept apart from the inherited containers;
// FindGoods does not see them.
Goods* SellGoodsOwner::GetGoods(int32_t itemID)
{
    Goods* goods = nullptr;
    return sellGoodsMap->TryGetValue(itemID, goods) ? goods : nullptr;
}

void SellGoodsOwner::SetSellGoods(Goods* goods)
{
    // Keyed by item id: setting the same item again replaces the earlier stack.
    sellGoodsMap->set_Item(Kelto::NotNull(goods)->ItemID, goods);
}

SellGoodsOwner::GoodsList* SellGoodsOwner::GetSellGoodsList()
{
    auto* list = Kelto::New<GoodsList>(sellGoodsMap->get_Count());
    for (auto entry : *sellGoodsMap)
        list->Add(entry.Value);
    // The map is not kept by weight, so the list is sorted after copying. Stacks with the number 0
    // are listed too.
    SortByWeighted(list);
    return list;
}
}  // namespace vask::zuv::package

KELTO_DEFINE(vask::zuv::package::Goods)
KELTO_DEFINE(vask::zuv::package::GoodsOwner)
KELTO_DEFINE(vask::zuv::package::SellGoodsOwner)

::vask::zuv::package::GoodsOwner* vask::zuv::basal::domain::DomainUtil::get_GoodsOwner()
{
    return GD<::vask::zuv::package::GoodsOwner>();
}
::vask::zuv::package::SellGoodsOwner* vask::zuv::basal::domain::DomainUtil::get_SellGoodsOwner()
{
    return GD<::vask::zuv::package::SellGoodsOwner>();
}
