// The shop module's events, one set made on first use: a shop reply was
// applied (onChangedShopDomain), a purchase succeeded (onBuyGoods), a sold
// out offer was touched (onSoldOutGoods), a time-limited shop's time ran out
// (onFinishCountDown, with its type) and the exchange panel was asked for
// (onOpenExchangePanel, which nothing raises). Any sender.
#pragma once

#include "vask/zuv/core/Event.h"
#include "vask/zuv/shop/ShopTypes.h"

namespace vask::zuv::shop
{
class FinishCountDownEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    KELTO_METHOD_DECL(static FinishCountDownEventArgs*, Create, (ShopType type));
    KELTO_MEMBER(ShopType, Type);
};

class OpenExchangePanelEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    KELTO_METHOD_DECL(static OpenExchangePanelEventArgs*, Create, (System::String* viewKey));
    KELTO_MEMBER(System::String*, ViewKey);
};

class ShopEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    template <class TArgs>
    using E = vask::core::Event<TArgs, System::Object*>;

    void Ctor();
    // The one set, made on first use.
    static ShopEvents* get_INS();
    KELTO_STATIC_MEMBER(ShopEvents*, INS);

    KELTO_MEMBER(E<vask::core::EventArgs*>*, onChangedShopDomain);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onBuyGoods);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onSoldOutGoods);
    KELTO_MEMBER(E<FinishCountDownEventArgs*>*, onFinishCountDown);
    KELTO_MEMBER(E<OpenExchangePanelEventArgs*>*, onOpenExchangePanel);
};

class ShopEventsEx : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The context is not used.
    KELTO_METHOD_DECL(static ShopEvents*, GetShopEvents, (System::Object*)) { return ShopEvents::get_INS(); }
};
}  // namespace vask::zuv::shop
