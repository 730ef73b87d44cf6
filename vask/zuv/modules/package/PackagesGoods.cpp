/*
 * Sorts goods by type, marks their icons and keeps the result of the last use of goods. The type
 * tests look the row up by id and then judge its type alone, so an id without a row raises from
 * the lookup instead of answering false. The operation handler listens for the use-goods reply and
 * writes its awards into the registered PackagesGoods, where the screens read them.
 */
#include "vask/zuv/modules/package/PackagesGoods.h"

#include "LudraEngine/GameObject.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/modules/package/ZuvPackageLiterals.h"

#include "vask/dto/AwardListDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/modules/package/GoodsModel.h"

namespace vask::zuv::package
{
using basal::domain::DomainUtil;

GoodsModel* PackagesGoods::GetGoodsModel(int32_t itemID)
{
    return DomainUtil::GetModel<GoodsModel>(itemID);
}

// One non-empty list is enough. The selected id must have a row, so HasSelectGoods is to be asked
// first: with SelectItemID 0 the lookup raises.
bool PackagesGoods::HasDetails()
{
    GoodsModel* row = GetGoodsModel(SelectItemID);
    return row->GetCompositedCosts()->get_Count() > 0 || row->GetCompositeModels()->get_Count() > 0 ||
           row->GetCampaignLevelsList()->get_Count() > 0 || row->GetFighterModelList()->get_Count() > 0;
}

bool PackagesGoods::IsUsedGoodsBox()
{
    return GetGoodsModel(SelectItemID)->GetGoodsType() == GoodsType::BOX;
}

bool PackagesGoods::IsPropType(GoodsType type)
{
    // WARE_QUALITY counts as a prop although its value, 160, lies beside the wares. A type added
    // to the enum falls to the default and is no prop until it is listed here.
    switch (type)
    {
    case GoodsType::PROP:
    case GoodsType::SWEEP_CARD:
    case GoodsType::BOX:
    case GoodsType::EXP_PILL:
    case GoodsType::EXP_PILL_TOTEL:
    case GoodsType::STEP_PILL:
    case GoodsType::WARE_QUALITY:
        return true;
    default:
        return false;
    }
}

bool PackagesGoods::IsProp(int32_t itemID)
{
    return IsPropType(GetGoodsModel(itemID)->GetGoodsType());
}

bool PackagesGoods::IsEquip(int32_t itemID)
{
    return IsEquipType(GetGoodsModel(itemID)->GetGoodsType());
}

void PackagesGoods::SetChipOrSoulStone(LudraEngine::GameObject* typeIcon, GoodsModel* model)
{
    const GoodsType type = Kelto::NotNull(model)->GetGoodsType();
    // Wider than IsChipType: ware chips carry the chip mark too, while the type tests keep them
    // apart under IsWareChip.
    const bool chip = type == GoodsType::EQUIP_CHIP || type == GoodsType::SCROLL_CHIP || type == GoodsType::WARE_CHIP;
    // The name is set in every case, so an icon used again for unmarked goods loses its former
    // mark.
    Kelto::NotNull(Kelto::NotNull(typeIcon)->GetComponent<vask::widgets::UISprite>())
        ->set_spriteName(Kelto::Str(chip                            ? LudraLiterals::kGoodsChipMark
                                    : type == GoodsType::SOUL_STONE ? LudraLiterals::kGoodsSoulStoneMark
                                                                    : ""));
}

void PackagesGoods::SetGoodsBg(LudraEngine::GameObject* obj, GoodsModel* model)
{
    basal::ZuvLudraUtil::SetGoodsBg(obj, Kelto::NotNull(model)->GetQuality());
}

bool PackagesGoods::IsChip(int32_t itemID)
{
    return IsChipType(GetGoodsModel(itemID)->GetGoodsType());
}

bool PackagesGoods::IsSoul(int32_t itemID)
{
    return GetGoodsModel(itemID)->GetGoodsType() == GoodsType::SOUL_STONE;
}

bool PackagesGoods::IsWare(int32_t itemID)
{
    return GetGoodsModel(itemID)->GetGoodsType() == GoodsType::WARE;
}

bool PackagesGoods::IsWareChip(int32_t itemID)
{
    return GetGoodsModel(itemID)->GetGoodsType() == GoodsType::WARE_CHIP;
}

void PackageSOHandler::OnInit()
{
    AddListen(server::PackagesService::OPERATION_ID_UseGoods, Callback::Bind<&PackageSOHandler::GetUseGoodsAward>(this),
              basal::SOListenType::SUCCEED);
}

void PackageSOHandler::GetUseGoodsAward(basal::ZuvResponse* response)
{
    // The listener is bound for successes only, but the method can also be called directly, so it
    // tests the reply itself.
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* awards = response->GetDTO<dto::AwardListDTO>();
    auto* selection = DomainUtil::GD<PackagesGoods>();
    // The new list takes the place of the old one; awards of successive uses are not added up.
    if (awards != nullptr && selection != nullptr)
        selection->UsedGoodsAward = basal::domain::AwardList::Create(awards);
}
}  // namespace vask::zuv::package

KELTO_DEFINE(vask::zuv::package::PackagesGoods)
KELTO_DEFINE(vask::zuv::package::PackageSOHandler)
