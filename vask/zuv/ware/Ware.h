// A ware a fighter wears (Ware, made from the server's record), a fighter's
// slot for one ware row (FighterWare) and one entry of a slot's list of the
// ware goods the player holds (WareInfo). Read on the main thread.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/ware/WareModel.h"

namespace dto
{
class WareDTO;
}
namespace vask::zuv::package
{
class Goods;
class GoodsModel;
class GoodsOwner;
}  // namespace vask::zuv::package

namespace vask::zuv::ware
{
class Ware : public System::Object, public basal::domain::Item
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::Item>()))
public:
    using Types = System::Collections::Generic::List<basal::domain::FightAbility>;

    // NullReferenceException for no record; a record without abilities
    // carries none (all 0).
    void Ctor(dto::WareDTO* dto);

    int32_t get_ItemID() override { return ItemID; }
    int64_t get_ID() override { return ID; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::WARE; }

    KELTO_METHOD_DECL(WareModel*, GetWareModel, ());
    KELTO_METHOD_DECL(ware::WareType, GetWareType, ());
    KELTO_METHOD_DECL(Types*, GetAbilitysList, ());
    KELTO_METHOD_DECL(int32_t, GetAbilityValue, (basal::domain::FightAbility type));
    KELTO_METHOD_DECL(int32_t, get_MaxStar, ()) { return 5; }
    KELTO_METHOD_DECL(bool, IsMaxStarLevel, ()) { return Star > 4; }
    // Twice the player level.
    KELTO_METHOD_DECL(int32_t, get_MaxStrLevel, ());
    KELTO_METHOD_DECL(bool, IsMaxStrLevel, ()) { return StrLevel >= get_MaxStrLevel(); }
    KELTO_METHOD_DECL(bool, HasStrengthen, ()) { return StrLevel > 0; }
    KELTO_METHOD_DECL(bool, IsMaxMagicQuality, ()) { return QualityID == 15; }

    KELTO_MEMBER(int64_t, ID);
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(int32_t, StrLevel);
    KELTO_MEMBER(int32_t, Star);
    KELTO_MEMBER(int64_t, StarExp);
    KELTO_MEMBER(int64_t, MaxStarExp);
    KELTO_MEMBER(int64_t, QltyExp);
    KELTO_MEMBER(int64_t, MaxQltyExp);
    KELTO_MEMBER(int32_t, QualityID);
    KELTO_MEMBER(basal::domain::FighterQuality, Quality);
    KELTO_MEMBER(int64_t, FighterID);
    KELTO_MEMBER(int32_t, Power);
    KELTO_MEMBER(basal::domain::ZuvAbilitys*, abilitys);
};

class WareInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(package::GoodsModel*, GetModel, ()) { return goodsModel; }
    KELTO_METHOD_DECL(WareModel*, GetWareModel, ());
    KELTO_METHOD_DECL(ware::WareType, GetWareType, ());

    KELTO_MEMBER(package::GoodsModel*, goodsModel);
    KELTO_MEMBER(int32_t, Number);
    KELTO_MEMBER(int32_t, WareItemID);
    KELTO_MEMBER(int32_t, Star);
    KELTO_MEMBER(bool, CanWear);
};

class FighterWare : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Infos = System::Collections::Generic::List<WareInfo*>;
    using GoodsList = System::Collections::Generic::List<package::Goods*>;

    KELTO_METHOD_DECL(bool, IsWear, ()) { return Ware != nullptr; }
    KELTO_METHOD_DECL(bool, IsActivate, ()) { return Ware != nullptr && Ware->Star > 2; }
    KELTO_METHOD_DECL(bool, CanUpdradeStar, ()) { return Ware != nullptr && Ware->Star < 5; }
    // The held goods of the row's stars, highest star first, with the
    // one-star placeholder (Number 0, CanWear false) when no one-star goods
    // are held: never empty.
    KELTO_METHOD_DECL(Infos*, GetWareInfoList, ());
    KELTO_METHOD_DECL(WareInfo*, GetMaxStarLevelWare, ());
    // An empty slot whose best entry is held.
    KELTO_METHOD_DECL(bool, CanWear, ());
    // The held chips reach the row's first CHIP way's value (FormatException
    // for a value of no number); false for a row without one.
    KELTO_METHOD_DECL(bool, CanComposited, ());
    KELTO_METHOD_DECL(bool, NotWear, ()) { return !CanWear() && !CanComposited(); }
    KELTO_METHOD_DECL(System::String*, GetWareUseDesc, ());
    // The held enchanting material: ware-quality goods, then equipment, each
    // by ascending quality.
    KELTO_METHOD_DECL(GoodsList*, GetEnchantingMaterial, ());
    // The held goods the row names as star material: ware chips by
    // ascending quality, then wares by ascending star; others left out.
    KELTO_METHOD_DECL(GoodsList*, GetUpgradeStarMaterial, ());

    KELTO_METHOD_DECL(static int32_t, CampareByStar, (package::Goods* a, package::Goods* b));
    KELTO_METHOD_DECL(static int32_t, CampareByQuality, (package::Goods* a, package::Goods* b));
    KELTO_METHOD_DECL(static int32_t, Compare, (WareInfo* a, WareInfo* b)) { return b->Star - a->Star; }
    KELTO_METHOD_DECL(static package::GoodsOwner*, GetGoodsOwner, ());
    KELTO_METHOD_DECL(static package::GoodsModel*, GetGoodsModel, (int32_t itemID));

    KELTO_MEMBER(ware::WareModel*, WareModel);
    KELTO_MEMBER(ware::Ware*, Ware);
};
}  // namespace vask::zuv::ware
