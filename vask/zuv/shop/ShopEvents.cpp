/*
 * Builds the shop module's event set and the two argument types that carry data with an event.
 * Raisers and listeners meet through get_INS, which makes the set on the first call and then hands
 * out the same one, so a handler added in one place is reached by a Trigger in another.
 */
#include "vask/zuv/shop/ShopEvents.h"

namespace vask::zuv::shop
{
FinishCountDownEventArgs* FinishCountDownEventArgs::Create(ShopType type)
{
    auto* args = Kelto::New<FinishCountDownEventArgs>();
    args->Type = type;
    return args;
}

OpenExchangePanelEventArgs* OpenExchangePanelEventArgs::Create(System::String* viewKey)
{
    auto* args = Kelto::New<OpenExchangePanelEventArgs>();
    args->ViewKey = viewKey;
    return args;
}

// All five events are made here, so a listener can add itself to a field without a null check.
void ShopEvents::Ctor()
{
    onChangedShopDomain = Kelto::New<E<vask::core::EventArgs*>>(Kelto::Str("ShopEvents.onChangedShopDomain"));
    onBuyGoods = Kelto::New<E<vask::core::EventArgs*>>(Kelto::Str("ShopEvents.onBuyGoods"));
    onSoldOutGoods = Kelto::New<E<vask::core::EventArgs*>>(Kelto::Str("ShopEvents.onSoldOutGoods"));
    onFinishCountDown = Kelto::New<E<FinishCountDownEventArgs*>>(Kelto::Str("ShopEvents.onFinishCountDown"));
    onOpenExchangePanel = Kelto::New<E<OpenExchangePanelEventArgs*>>(Kelto::Str("ShopEvents.onOpenExchangePanel"));
}

ShopEvents* ShopEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<ShopEvents>();
    return INS;
}
}  // namespace vask::zuv::shop

KELTO_DEFINE(vask::zuv::shop::FinishCountDownEventArgs)
KELTO_DEFINE(vask::zuv::shop::OpenExchangePanelEventArgs)
KELTO_DEFINE(vask::zuv::shop::ShopEvents)
KELTO_DEFINE(vask::zuv::shop::ShopEventsEx)
