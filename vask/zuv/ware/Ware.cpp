/*
 * Fills a worn ware from its server record and works out what a fighter's slot can wear, compose
 * or use up. Rows and goods models are looked up by item id, held goods come from the player's
 * goods owner, and the row's star-to-goods map ties the two together. The slot's lists are built
 * anew at each call, so they follow the inventory. Their order is part of the result:
 * GetMaxStarLevelWare and CanWear rely on the best entry standing first.
 */
#include "vask/zuv/ware/Ware.h"

#include <algorithm>

#include "Runtime/Kelto/System/Number.h"
#include "vask/dto/FightAbilitysDTO.h"
#include "vask/dto/WareDTO.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/GoodsTypes.h"

namespace vask::zuv::ware
{
using basal::domain::DomainUtil;
using package::Goods;
using package::GoodsType;

namespace
{
// A stable sort by a three-way comparison: the positions are sorted, so the
// list keeps holding its elements throughout.
template <class T, class C>
void SortList(System::Collections::Generic::List<T>* list, C compare)
{
    const int32_t count = list->get_Count();
    auto* order = Kelto::Array<int32_t>::New(count);
    int32_t* first = order->Elements();
    for (int32_t i = 0; i < count; ++i)
        first[i] = i;
    // Only a negative result counts as less, so equal elements keep their list order. Values 3, 1,
    // 3 give positions 1, 0, 2.
    std::stable_sort(first, first + count,
                     [&](int32_t a, int32_t b) { return compare(list->get_Item(a), list->get_Item(b)) < 0; });
    // The sorted copy is finished before anything is written back. Writing 1 into slot 0 of 3, 1,
    // 3 straight away would lose the 3 that slot 1 still needs.
    auto* sorted = Kelto::New<System::Collections::Generic::List<T>>(count);
    for (int32_t i = 0; i < count; ++i)
        sorted->Add(list->get_Item(first[i]));
    for (int32_t i = 0, n = sorted->get_Count(); i < n; ++i)
        list->set_Item(i, sorted->get_Item(i));
}

template <class T>
void Append(System::Collections::Generic::List<T>* to, System::Collections::Generic::List<T>* from)
{
    // The count is read once before the loop, so elements added meanwhile do not lengthen it.
    for (int32_t i = 0, n = from->get_Count(); i < n; ++i)
        to->Add(from->get_Item(i));
}
}  // namespace

void Ware::Ctor(dto::WareDTO* dto)
{
    Kelto::NotNull(dto);
    ID = dto->get_id();
    ItemID = dto->get_itemID();
    StrLevel = dto->get_strLevel();
    Star = dto->get_star();
    StarExp = dto->get_starExp();
    MaxStarExp = dto->get_maxStarExp();
    QltyExp = dto->get_qltyExp();
    MaxQltyExp = dto->get_maxQltyExp();
    QualityID = dto->get_qualityID();
    // A plain cast of the same number: QualityID and Quality have to change together, and a number
    // outside the enum passes through unchecked.
    Quality = static_cast<basal::domain::FighterQuality>(QualityID);
    FighterID = dto->get_fighterID();
    Power = dto->get_power();
    // The ability getters call through abilitys without a null test, so a record without abilities
    // gets an empty one here.
    dto::FightAbilitysDTO* carried = dto->get_abilitys();
    abilitys = basal::domain::ZuvAbilitys::Create(carried != nullptr ? carried : Kelto::New<dto::FightAbilitysDTO>());
}

WareModel* Ware::GetWareModel()
{
    return DomainUtil::GetModel<WareModel>(ItemID);
}

ware::WareType Ware::GetWareType()
{
    return GetWareModel()->GetWareType();
}

Ware::Types* Ware::GetAbilitysList()
{
    return abilitys->GetFighterAbility();
}

int32_t Ware::GetAbilityValue(basal::domain::FightAbility type)
{
    // HasAbility is asked first, so an ability the ware does not carry reads 0.
    return abilitys->HasAbility(type) ? abilitys->GetAbilityValue(type) : 0;
}

int32_t Ware::get_MaxStrLevel()
{
    // At player level 30 the cap is 60, and IsMaxStrLevel is already true at 60. The level is read
    // at each call, so the cap rises with the player.
    return basal::domain::DomainHost::GetPlayerLevel() * 2;
}

WareModel* WareInfo::GetWareModel()
{
    return DomainUtil::GetModel<WareModel>(WareItemID);
}

ware::WareType WareInfo::GetWareType()
{
    return GetWareModel()->GetWareType();
}

package::GoodsOwner* FighterWare::GetGoodsOwner()
{
    return DomainUtil::GD<package::GoodsOwner>();
}

package::GoodsModel* FighterWare::GetGoodsModel(int32_t itemID)
{
    return DomainUtil::GetModel<package::GoodsModel>(itemID);
}

FighterWare::Infos* FighterWare::GetWareInfoList()
{
    auto* infos = Kelto::New<Infos>();
    package::GoodsOwner* owner = GetGoodsOwner();
    WareModel::GoodsIDMap* map = WareModel->GetWareGoodsIDMap();
    bool hasOneStar = false;
    for (Kelto::KeyValue<int32_t, int32_t> entry : *map)
    {
        const int32_t star = entry.Key;
        const int32_t goodsID = entry.Value;
        // Without a goods owner every star is skipped, and only the one-star placeholder remains.
        if (owner == nullptr || !owner->HasGoods(int64_t{goodsID}))
            continue;
        auto* info = Kelto::New<WareInfo>();
        info->Number = owner->GetGoodsNum(int64_t{goodsID});
        info->Star = star;
        // This is the row's id, not the goods id: WareInfo::GetWareModel looks the ware row up by
        // it.
        info->WareItemID = WareModel->ItemID;
        info->goodsModel = GetGoodsModel(goodsID);
        info->CanWear = true;
        infos->Add(info);
        hasOneStar = hasOneStar || star == 1;
    }
    // Number and CanWear stay unset here, which marks the entry as not held. With goods of stars 2
    // and 4 held, the list ends up as stars 4, 2, 1, the last with Number 0.
    if (!hasOneStar)
    {
        auto* info = Kelto::New<WareInfo>();
        info->Star = 1;
        info->WareItemID = WareModel->ItemID;
        info->goodsModel = GetGoodsModel(WareModel->GetWareGoodsID(1));
        infos->Add(info);
    }
    SortList(infos, [](WareInfo* a, WareInfo* b) { return Compare(a, b); });
    return infos;
}

WareInfo* FighterWare::GetMaxStarLevelWare()
{
    // Index 0 exists because the placeholder keeps the list from being empty, and it is the
    // highest star because Compare sorts descending.
    return GetWareInfoList()->get_Item(0);
}

bool FighterWare::CanWear()
{
    // The placeholder comes first only when nothing of a higher star is held, so its Number of 0
    // is what makes this false. A filled slot answers before the list is built.
    return Ware == nullptr && GetMaxStarLevelWare()->Number >= 1;
}

bool FighterWare::CanComposited()
{
    WareModel::Ways* ways = WareModel->GetWareGetWayList(WareGetWay::CHIP);
    // A row without a CHIP way yields an empty list, so the count has to be tested before the
    // first way is taken.
    if (ways->get_Count() == 0)
        return false;
    GetWay* way = ways->get_Item(0);
    // Parsed before the inventory is looked at, so a malformed value throws even when no chips are
    // held.
    const int32_t need = System::Int32::Parse(way->Value);
    package::GoodsOwner* owner = GetGoodsOwner();
    if (owner == nullptr || !owner->HasGoods(int64_t{way->ChipGoodsItemID}))
        return false;
    // For a value of "30", 30 held chips are enough and 29 are not.
    return owner->GetGoodsByID(way->ChipGoodsItemID)->Number >= need;
}

System::String* FighterWare::GetWareUseDesc()
{
    // The text belongs to the goods of the worn ware's current star, so this needs a filled slot;
    // NotNull stops an empty one.
    return GetGoodsModel(WareModel->GetWareGoodsID(Kelto::NotNull(Ware)->Star))->UsedDesc;
}

int32_t FighterWare::CampareByStar(Goods* a, Goods* b)
{
    return a->GetWareStar() - b->GetWareStar();
}

int32_t FighterWare::CampareByQuality(Goods* a, Goods* b)
{
    return static_cast<int32_t>(a->GetGoodsQuality()) - static_cast<int32_t>(b->GetGoodsQuality());
}

FighterWare::GoodsList* FighterWare::GetEnchantingMaterial()
{
    auto* result = Kelto::New<GoodsList>();
    package::GoodsOwner* owner = GetGoodsOwner();
    if (owner == nullptr)
        return result;
    // Each kind is sorted by itself before it is appended, so ware-quality goods of a high quality
    // still come before equipment of a low one.
    for (GoodsType type : {GoodsType::WARE_QUALITY, GoodsType::EQUIP})
    {
        GoodsList* held = owner->GetGoodsListByGoodsType(type);
        SortList(held, [](Goods* a, Goods* b) { return CampareByQuality(a, b); });
        Append(result, held);
    }
    return result;
}

FighterWare::GoodsList* FighterWare::GetUpgradeStarMaterial()
{
    auto* result = Kelto::New<GoodsList>();
    package::GoodsOwner* owner = GetGoodsOwner();
    if (owner == nullptr)
        return result;
    GoodsList* named = owner->GetGoodsListByGoodsAlias(WareModel->WareUpgradeStarGoodsAlias);
    // This first sort decides ties in the later sort of wares by star, which is stable. Wares of
    // star 2 quality 4, star 1 quality 3 and star 2 quality 1 end as star 1 quality 3, star 2
    // quality 1, star 2 quality 4.
    SortList(named, [](Goods* a, Goods* b) { return CampareByQuality(a, b); });
    auto* chips = Kelto::New<GoodsList>();
    auto* wares = Kelto::New<GoodsList>();
    for (int32_t i = 0, n = named->get_Count(); i < n; ++i)
    {
        Goods* goods = named->get_Item(i);
        const GoodsType type = goods->get_GoodsType();
        if (type == GoodsType::WARE_CHIP)
            chips->Add(goods);
        else if (type == GoodsType::WARE)
            wares->Add(goods);
    }
    SortList(chips, [](Goods* a, Goods* b) { return CampareByQuality(a, b); });
    SortList(wares, [](Goods* a, Goods* b) { return CampareByStar(a, b); });
    Append(result, chips);
    Append(result, wares);
    return result;
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::Ware)
KELTO_DEFINE(vask::zuv::ware::WareInfo)
KELTO_DEFINE(vask::zuv::ware::FighterWare)
