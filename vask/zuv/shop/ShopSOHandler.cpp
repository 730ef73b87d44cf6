/*
 * Subscribes one callback to the successes of the three shop operations and triggers the change
 * event after ApplyShopInfo has returned true, so a listener finds the new state already in the
 * owner.
 */
#include "vask/zuv/shop/ShopSOHandler.h"

#include "vask/dto/ShopInfoDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/shop/ShopEvents.h"
#include "vask/zuv/shop/ShopOwner.h"

namespace vask::zuv::shop
{
void ShopSOHandler::OnInit()
{
    using server::ShopService;
    for (int32_t operation :
         {ShopService::OPERATION_ID_GetShopInfo, ShopService::OPERATION_ID_RefreshShop, ShopService::OPERATION_ID_BuyGoods})
        AddListen(operation, Callback::Bind<&ShopSOHandler::ShopInfoHandler>(this), basal::SOListenType::SUCCEED);
}

void ShopSOHandler::ShopInfoHandler(basal::ZuvResponse* response)
{
    // Checked again although the subscription asks for successes, because the method is public and
    // can be called directly with a failed reply.
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* info = response->GetDTO<dto::ShopInfoDTO>();
    auto* owner = basal::domain::DomainUtil::GD<ShopOwner>();
    // The null tests must precede the call, which also reports an unknown shop type.
    if (info == nullptr || owner == nullptr || !owner->ApplyShopInfo(info))
        return;
    // An empty arguments object rather than none, so that a script listener
    // that reads its arguments never meets a null.
    ShopEvents::get_INS()->onChangedShopDomain->Trigger(this, Kelto::New<vask::core::EventArgs>());
}
}  // namespace vask::zuv::shop

KELTO_DEFINE(vask::zuv::shop::ShopSOHandler)
