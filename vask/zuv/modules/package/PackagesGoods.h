// The inventory screens' shared state (a domain): the goods selected in the
// inventory and the awards of the last successful use of goods; and the
// goods-type tests the screens sort goods into panes with. Every goods type
// answers exactly one of IsProp, IsEquip, IsChip, IsSoul, IsWare, IsWareChip.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/server/SOHandler.h"
#include "vask/zuv/modules/package/GoodsTypes.h"

namespace vask::zuv::basal::domain
{
class AwardList;
}
namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::package
{
class GoodsModel;

class PackagesGoods : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The registry's row of the id (its ArgumentException for none).
    KELTO_METHOD_DECL(static GoodsModel*, GetGoodsModel, (int32_t itemID));
    // A selection is an id above 0.
    KELTO_METHOD_DECL(bool, HasSelectGoods, ()) { return SelectItemID > 0; }
    // Whether the selected goods has composition costs, composition targets,
    // campaign levels that drop it or fighters that use it.
    KELTO_METHOD_DECL(bool, HasDetails, ());
    KELTO_METHOD_DECL(bool, IsUsedGoodsBox, ());

    KELTO_METHOD_DECL(static bool, IsProp, (int32_t itemID));
    KELTO_METHOD_DECL(static bool, IsEquip, (int32_t itemID));
    KELTO_METHOD_DECL(static bool, IsChip, (int32_t itemID));
    KELTO_METHOD_DECL(static bool, IsSoul, (int32_t itemID));
    KELTO_METHOD_DECL(static bool, IsWare, (int32_t itemID));
    KELTO_METHOD_DECL(static bool, IsWareChip, (int32_t itemID));
    // The same tests of a type.
    static bool IsPropType(GoodsType type);
    static bool IsEquipType(GoodsType type) { return type == GoodsType::EQUIP || type == GoodsType::SCROLL; }
    static bool IsChipType(GoodsType type) { return type == GoodsType::EQUIP_CHIP || type == GoodsType::SCROLL_CHIP; }
    // The mark of a goods row on an icon: the chip mark for the equipment,
    // scroll and ware chips, the soul-stone mark for soul stones, none
    // (the empty name) for the rest. NullReferenceException without a
    // sprite on the object.
    KELTO_METHOD_DECL(static void, SetChipOrSoulStone, (LudraEngine::GameObject * typeIcon, GoodsModel* model));
    // ZuvLudraUtil::SetGoodsBg with the row's quality.
    KELTO_METHOD_DECL(static void, SetGoodsBg, (LudraEngine::GameObject * obj, GoodsModel* model));

    // None until the first successful use.
    KELTO_MEMBER(basal::domain::AwardList*, UsedGoodsAward);
    KELTO_MEMBER(int32_t, SelectItemID);
};

// Keeps the awards of each successful use of goods.
class PackageSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    void OnInit() override;
    // A successful reply with an award list replaces the registered
    // PackagesGoods' awards; anything else keeps them.
    KELTO_METHOD_DECL(void, GetUseGoodsAward, (basal::ZuvResponse * response));
};
}  // namespace vask::zuv::package
