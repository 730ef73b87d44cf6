// The shop vocabularies: the seven shop types with the view, tab caption and
// unlock feature of each (the exchange shops lead to their feature's
// screen), and the shop keeper's occasions. The goods' state, goods kind and
// shop state enumerations are named vocabulary that nothing branches on.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/ED.h"
#include "vask/zuv/basal/domain/FuncSys.h"

namespace vask::zuv::shop
{
enum class ShopType : int32_t
{
    NORMAL = 1,
    BLACK = 2,
    MYSTICAL = 3,
    EXPEDITION = 4,
    COLOSSEO = 5,
    UNION = 6,
    TOTEM = 7,
};
KELTO_ENUM(ShopType)

enum class ShopNPCSayType : int32_t
{
    ENTER_SHOP = 1,
    CLICK_NPC = 2,
    CLICK_SOLD_GOODS = 3,
    BUY_GOODS = 4,
    REFRESH_GOODS = 5,
};
KELTO_ENUM(ShopNPCSayType)

enum class ShopGoodsState : int32_t
{
    NORMAL = 1,
};
KELTO_ENUM(ShopGoodsState)

enum class ShopGoodsType : int32_t
{
    NORMAL = 1,
    SPECIAL = 2,
};
KELTO_ENUM(ShopGoodsType)

enum class ShopState : int32_t
{
    OPEN = 1,
    CLOSE = 2,
};
KELTO_ENUM(ShopState)

class ShopTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Entry = basal::ED3<System::String*, System::String*, basal::domain::ZuvFuncSys>;
    using Data = System::Collections::Generic::Dictionary<ShopType, Entry*>;
    using Types = System::Collections::Generic::List<ShopType>;

    // Every lookup of a type outside the table is KeyNotFoundException.
    KELTO_METHOD_DECL(static System::String*, GetShopTypeViewKey, (ShopType self));
    KELTO_METHOD_DECL(static System::String*, GetTabDesc, (ShopType self));
    KELTO_METHOD_DECL(static basal::domain::ZuvFuncSys, GetShopTypeSys, (ShopType self));
    KELTO_METHOD_DECL(static bool, IsExchangeShopType, (ShopType self));
    // COLOSSEO, EXPEDITION, TOTEM, UNION: the exchange panel's order.
    KELTO_METHOD_DECL(static Types*, get_ExchangeShopTypeList, ());
    // Whether the number is one of the seven types (server values are
    // checked before they become a ShopType).
    static bool IsShopType(int32_t value) { return value >= 1 && value <= 7; }

    KELTO_STATIC_MEMBER(Data*, DATA);
    KELTO_STATIC_MEMBER(Types*, ExchangeShopTypeList);

private:
    static Data* GetData();
};
}  // namespace vask::zuv::shop
