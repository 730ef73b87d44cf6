// The ware screens' shared state: the slot and material a material screen
// counts (WareBatchSelectInfo), and the enchanting or star-upgrade selection
// with the state it would bring a worn ware to (WareMaterialStore). Domains
// of the main thread.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Object.h"

namespace dto
{
class CostGoodsListDTO;
}
namespace vask::zuv::package
{
class Goods;
class GoodsModel;
class GoodsOwner;
}  // namespace vask::zuv::package

namespace vask::zuv::ware
{
class FighterWare;

class WareBatchSelectInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(ware::FighterWare*, FighterWare);
    KELTO_MEMBER(package::Goods*, Goods);
    KELTO_MEMBER(bool, IsEnchanting);
};

class WareMaterialStore : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using NumMap = System::Collections::Generic::Dictionary<int32_t, int32_t>;

    void Ctor();
    KELTO_METHOD_DECL(void, SetMaterial, (int32_t itemID, int32_t num)) { materialNumMap->set_Item(itemID, num); }
    KELTO_METHOD_DECL(bool, HasMaterial, (int32_t itemID));
    // KeyNotFoundException for an item not selected.
    KELTO_METHOD_DECL(int32_t, GetMaterialNum, (int32_t itemID)) { return materialNumMap->get_Item(itemID); }
    KELTO_METHOD_DECL(void, ClearAllGoods, ()) { materialNumMap->Clear(); }
    // The selection's experience: counts times each goods' experience (a
    // selected item the inventory no longer holds adds nothing).
    KELTO_METHOD_DECL(int32_t, GetMaterialEnchantingExp, ());
    KELTO_METHOD_DECL(int32_t, GetMaterialUpgradeStarExp, ());
    // hasExp plus the selection's experience without itemID.
    KELTO_METHOD_DECL(int64_t, GetAnotherEnchantingMaterialExp, (int32_t itemID, int64_t hasExp));
    KELTO_METHOD_DECL(int64_t, GetAnotherUpgradeStarMaterialExp, (int32_t itemID, int64_t hasExp));
    KELTO_METHOD_DECL(int64_t, GetEnchantingPreviewExp, (int64_t nowExp)) { return nowExp + GetMaterialEnchantingExp(); }
    KELTO_METHOD_DECL(int64_t, GetUpdateStarPreviewExp, (int64_t nowExp)) { return nowExp + GetMaterialUpgradeStarExp(); }
    // (The two previews answer through out-parameters, so they stay off the
    // script surface.)
    // The quality and bar the worn ware would reach: an experience equal to
    // the bar keeps the quality, the player level caps it (full bar), and it
    // never passes 15. NullReferenceException for an empty slot.
    int32_t GetEnchantingPreviewExpInfo(ware::FighterWare* fighterWare, int64_t& currExp, int64_t& maxExp,
                                        int32_t& currQuality);
    // The star and bar: stops at star 5 with a full bar.
    void GetUpdateStarPreviewExpInfo(ware::FighterWare* fighterWare, int64_t& currExp, int64_t& maxExp,
                                     int32_t& currStarLevel);
    // How many units of info's goods may be selected, up to selectNum: the
    // first count that fills the experience still open to the worn ware
    // (for enchanting, up to the highest quality the player level allows,
    // with the level tip shown once) sets isFull; onExpUnFull fires first,
    // onExpHasFull when full, both with the store as sender. The slot must
    // hold a ware and the goods be set (NullReferenceException otherwise).
    void CheckEnchantingMaterialNum(int32_t selectNum, WareBatchSelectInfo* info, bool& isFull,
                                    int32_t& finialSelectNum);
    void CheckUpgradeStarMatrialNum(int32_t selectNum, WareBatchSelectInfo* info, bool& isFull,
                                    int32_t& finialSelectNum);
    KELTO_METHOD_DECL(static bool, IsMaxStar, (int32_t star)) { return star > 4; }
    KELTO_METHOD_DECL(static bool, IsMaxMagicLevel, (int32_t currQuality)) { return currQuality > 14; }
    // The selection as a request's goods list, leaving out counts below 1;
    // the same message each time, refilled.
    KELTO_METHOD_DECL(dto::CostGoodsListDTO*, GetCostGoodsListDTO, ());
    // Whether the selection holds equipment, respectively wares, of a
    // quality above 3.
    KELTO_METHOD_DECL(bool, HasHighEnchantingMatrial, ());
    KELTO_METHOD_DECL(bool, HasHighUpgradeStarMatrial, ());
    KELTO_METHOD_DECL(static package::GoodsOwner*, GetOwner, ());
    KELTO_METHOD_DECL(static package::GoodsModel*, GetModel, (int32_t itemID));

    KELTO_MEMBER(NumMap*, materialNumMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(dto::CostGoodsListDTO*, costGoodsListDTO, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::ware
