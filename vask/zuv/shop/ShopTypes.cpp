/*
 * Builds one table from shop type to view key, tab caption and unlock feature, and answers
 * questions about a shop type from it. The table and the list of exchange shops are static and
 * filled together on the first call of GetData, which each lookup goes through, so callers need no
 * set-up call. The enum member tables at the top give the shop enumerations their names for the
 * Kelto runtime.
 */
#include "vask/zuv/shop/ShopTypes.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/shop/ZuvShopLiterals.h"

namespace vask::zuv::shop
{
using basal::ViewKeys;
using basal::domain::ZuvFuncSys;
using Kelto::Member;
namespace L = LudraLiterals;

// The names are spelled by hand beside their values, so an enumerator added in the header needs
// its own entry here as well.
KELTO_DEFINE_ENUM_MEMBERS(ShopType, ::Kelto::kGameAssembly, "vask.zuv.shop", "ShopType", Member("NORMAL", ShopType::NORMAL),
                          Member("BLACK", ShopType::BLACK), Member("MYSTICAL", ShopType::MYSTICAL),
                          Member("EXPEDITION", ShopType::EXPEDITION), Member("COLOSSEO", ShopType::COLOSSEO),
                          Member("UNION", ShopType::UNION), Member("TOTEM", ShopType::TOTEM))
KELTO_DEFINE_ENUM_MEMBERS(ShopNPCSayType, ::Kelto::kGameAssembly, "vask.zuv.shop", "ShopNPCSayType",
                          Member("ENTER_SHOP", ShopNPCSayType::ENTER_SHOP), Member("CLICK_NPC", ShopNPCSayType::CLICK_NPC),
                          Member("CLICK_SOLD_GOODS", ShopNPCSayType::CLICK_SOLD_GOODS),
                          Member("BUY_GOODS", ShopNPCSayType::BUY_GOODS),
                          Member("REFRESH_GOODS", ShopNPCSayType::REFRESH_GOODS))
KELTO_DEFINE_ENUM_MEMBERS(ShopGoodsState, ::Kelto::kGameAssembly, "vask.zuv.shop", "ShopGoodsState",
                          Member("NORMAL", ShopGoodsState::NORMAL))
KELTO_DEFINE_ENUM_MEMBERS(ShopGoodsType, ::Kelto::kGameAssembly, "vask.zuv.shop", "ShopGoodsType",
                          Member("NORMAL", ShopGoodsType::NORMAL), Member("SPECIAL", ShopGoodsType::SPECIAL))
KELTO_DEFINE_ENUM_MEMBERS(ShopState, ::Kelto::kGameAssembly, "vask.zuv.shop", "ShopState", Member("OPEN", ShopState::OPEN),
                          Member("CLOSE", ShopState::CLOSE))

ShopTypes::Data* ShopTypes::GetData()
{
    if (DATA != nullptr)
        return DATA;
    auto* data = Kelto::New<Data>();
    const auto add = [data](ShopType type, const char* view, ZuvFuncSys sys) {
        // The captions start at index 0 and the types at 1, hence the shift: UNION is 6 and takes
        // kShopTabDescs[5], "Guild exchange". The getters below read the entry back by position:
        // view, caption, feature.
        data->set_Item(type, Entry::N(Kelto::Str(view), Kelto::Str(L::kShopTabDescs[static_cast<int32_t>(type) - 1]), sys));
    };
    add(ShopType::NORMAL, "", ZuvFuncSys::SHOP);
    add(ShopType::BLACK, "", ZuvFuncSys::SHOP);
    add(ShopType::MYSTICAL, "", ZuvFuncSys::SHOP);
    add(ShopType::EXPEDITION, ViewKeys::EXPEDITION_VIEW, ZuvFuncSys::EXPEDITION);
    add(ShopType::COLOSSEO, ViewKeys::COLOSSEO_VIEW, ZuvFuncSys::COLOSSEO);
    add(ShopType::UNION, ViewKeys::UNION_VIEW, ZuvFuncSys::UNION);
    add(ShopType::TOTEM, ViewKeys::TOTEMSECRET_VIEW, ZuvFuncSys::TOTEM);
    // The order is not that of the enum. ExchangeController::FillTabs copies this list, so
    // position i here becomes tab i there.
    auto* exchange = Kelto::New<Types>();
    for (ShopType type : {ShopType::COLOSSEO, ShopType::EXPEDITION, ShopType::TOTEM, ShopType::UNION})
        exchange->Add(type);
    ExchangeShopTypeList = exchange;
    // DATA is set last because it is the mark that GetData tests: once it is non-null, the
    // exchange list is there too.
    DATA = data;
    return data;
}

System::String* ShopTypes::GetShopTypeViewKey(ShopType self)
{
    return GetData()->get_Item(self)->V1;
}

System::String* ShopTypes::GetTabDesc(ShopType self)
{
    return GetData()->get_Item(self)->V2;
}

ZuvFuncSys ShopTypes::GetShopTypeSys(ShopType self)
{
    return GetData()->get_Item(self)->V3;
}

bool ShopTypes::IsExchangeShopType(ShopType self)
{
    // A type outside the list gives false, not an exception: BLACK is false, UNION true.
    return get_ExchangeShopTypeList()->Contains(self);
}

ShopTypes::Types* ShopTypes::get_ExchangeShopTypeList()
{
    // Called for its side effect: the list is null until the table has been built.
    GetData();
    return ExchangeShopTypeList;
}
}  // namespace vask::zuv::shop

KELTO_DEFINE(vask::zuv::shop::ShopTypes)
