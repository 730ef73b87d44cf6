// The shop module's reactions to the game's events: the game data's end
// stamps every shop's refresh time, the main city's shop buildings open the
// shops (the time-limited two only from their opening level), an opened shop
// or exchange view asks for its goods and clears its red dots, and a
// time-limited shop whose time ran out closes the shop screen and leaves the
// main city. Subscribed once, never unsubscribed.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/shop/ShopEvents.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::shop
{
class ShopEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    // The main city's building types this handler answers.
    static constexpr int32_t kExchangeBuilding = 2;
    static constexpr int32_t kBlackMarketBuilding = 5;
    static constexpr int32_t kShopBuilding = 8;
    static constexpr int32_t kMysticalBuilding = 9;

    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using CountDownInfo = ShopEvents::E<FinishCountDownEventArgs*>::Info;
    using PlainInfo = ShopEvents::E<vask::core::EventArgs*>::Info;
    using BuildingEvent = manor::ManorEvents::E<manor::BuildingClickArgs*>::Info;

    // What the screens' library does with a shop or exchange view's root
    // when it opens: the shop screen takes its type, the exchange panel its
    // requested tab (the parameter, or none) and asks for its shop.
    using ScreenOpened = Kelto::Delegate<void(LudraEngine::GameObject* root, System::Object* param)>;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;

    // A click on a main-city building of the type.
    KELTO_METHOD_DECL(void, OnBuildingClick, (int32_t buildingType));
    // The main city's onBuildingClick.
    KELTO_METHOD_DECL(void, OnBuildingClickEvent, (BuildingEvent* info));
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (ViewInfo* info));
    KELTO_METHOD_DECL(void, OnFinishCountDownHandler, (CountDownInfo* info));
    KELTO_METHOD_DECL(void, GameInitCompletedHandler, (PlainInfo* info));

    KELTO_STATIC_MEMBER(ScreenOpened*, shopOpened);
    KELTO_STATIC_MEMBER(ScreenOpened*, exchangeOpened);

private:
    void OpenTimedShop(ShopType type, const char* levelKey);
    void ShowTip(int32_t level);
};
}  // namespace vask::zuv::shop
