/*
 * Opens, fills and closes the shop screens in answer to game events. AfterAdded subscribes the
 * handlers, and a click on a shop building then opens a view with a boxed shop type as its
 * parameter, after a level check for the timed shops. The opened event of that view comes back to
 * ViewOpenedHandler, which passes the root to the screen's hook and updates the refresh state.
 * When a countdown ends, an open shop screen is closed and the building is hidden.
 */
#include "vask/zuv/shop/ShopEventHandler.h"

#include <string>

#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/shop/ShopUtil.h"
#include "vask/zuv/shop/ZuvShopLiterals.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::shop
{
using basal::ViewKeys;
using basal::domain::DomainUtil;
namespace L = LudraLiterals;

namespace
{
// A view's open parameter as the shop type it must be: a boxed ShopType or
// int32 (InvalidCastException for anything else, NullReferenceException for none).
ShopType ShopTypeOf(System::Object* param)
{
    // The class is compared exactly, so another boxed number type is refused. A boxed int32 is
    // then read as ShopType, so callers may pass either form.
    Kelto::ScriptClass* klass = Kelto::NotNull(param)->GetKeltoClass();
    if (klass != Kelto::ClassOf<ShopType>() && klass != Kelto::ClassOf<int32_t>())
        Kelto::Raise<System::InvalidCastException>("A shop view is opened with a shop type");
    return *Kelto::Unbox<ShopType>(param);
}
}  // namespace

void ShopEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    basal::ViewEvents::get_Instance()->onOpened->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&ShopEventHandler::ViewOpenedHandler>(this));
    ShopEvents::get_INS()->onFinishCountDown->Add(
        ShopEvents::E<FinishCountDownEventArgs*>::Handler::Bind<&ShopEventHandler::OnFinishCountDownHandler>(this));
    MainEvents::get_INS()->onGameInitCompleted->Add(
        ShopEvents::E<vask::core::EventArgs*>::Handler::Bind<&ShopEventHandler::GameInitCompletedHandler>(this));
    manor::ManorEvents::get_INS()->onBuildingClick->Add(
        manor::ManorEvents::E<manor::BuildingClickArgs*>::Handler::Bind<&ShopEventHandler::OnBuildingClickEvent>(this));
}

// Unwraps the event down to the building's ID, raising at the first missing level, so that
// OnBuildingClick works on a plain number.
void ShopEventHandler::OnBuildingClickEvent(BuildingEvent* info)
{
    OnBuildingClick(Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->Args)->get_Info())->GetID());
}

void ShopEventHandler::GameInitCompletedHandler(PlainInfo*)
{
    auto* owner = Kelto::NotNull(DomainUtil::GD<ShopOwner>());
    // Shop types 1 to 7 get the server's time as their last refresh once the game has been
    // initialised. A type numbered above 7 would need this bound raised.
    for (int32_t type = 1; type <= 7; ++type)
        owner->SetLastRefreshTimePoint(static_cast<ShopType>(type), ZuvClock::GetServerDateTime());
}

// The normal shop and the exchange open without a level check, the other two go through
// OpenTimedShop. The exchange gets no parameter, and a building of another type is ignored.
void ShopEventHandler::OnBuildingClick(int32_t buildingType)
{
    basal::ViewManager* views = Kelto::NotNull(Zuv::get_ViewManager());
    if (buildingType == kShopBuilding)
        views->OpenView(Kelto::Str(ViewKeys::SHOP_VIEW), Kelto::Box(ShopType::NORMAL));
    else if (buildingType == kBlackMarketBuilding)
        OpenTimedShop(ShopType::BLACK, L::kShopBlackMarketLevelKey);
    else if (buildingType == kMysticalBuilding)
        OpenTimedShop(ShopType::MYSTICAL, L::kShopMysticalLevelKey);
    else if (buildingType == kExchangeBuilding)
        views->OpenView(Kelto::Str(ViewKeys::EXCHANGE_VIEW), nullptr);
}

void ShopEventHandler::OpenTimedShop(ShopType type, const char* levelKey)
{
    const int32_t level = basal::domain::DomainHost::GetPlayerLevel();
    // A missing setting reads as 0, which opens the shop to a player of level 0 or above. The
    // comparison includes the level itself: with a setting of 10, level 10 opens the shop and
    // level 9 gets a tip naming 10.
    const int32_t openLevel = Zuv::GetPValue()->GetInt(Kelto::Str(levelKey), 0);
    if (level >= openLevel)
        Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::SHOP_VIEW), Kelto::Box(type));
    else
        ShowTip(openLevel);
}

void ShopEventHandler::ShowTip(int32_t level)
{
    // The text takes one argument, the level that is needed and not the one the player has. It is
    // boxed because the formatter works on objects.
    System::Object* args[1] = {Kelto::Box(level)};
    System::String* text = Kelto::FormatComposite(Kelto::Str(L::kShopLevelTip), args, 1);
    MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(this, TipBoxArgs::Create(text, 1.5f));
}

void ShopEventHandler::OnFinishCountDownHandler(CountDownInfo* info)
{
    // Without a view manager there is no screen to close, but the building below is hidden all the
    // same.
    if (basal::ViewManager* views = Zuv::get_ViewManager())
    {
        basal::View* shopView = views->GetView(Kelto::Str(ViewKeys::SHOP_VIEW));
        // A view that is unknown or not fully opened is left alone.
        if (shopView != nullptr && shopView->get_State() == basal::ViewState::OPENED)
            views->CloseView(Kelto::Str(ViewKeys::SHOP_VIEW));
    }
    ShopUtil::ShowBuilding(this, ShopUtil::GetBuildingID(Kelto::NotNull(info)->Args->Type), false);
}

void ShopEventHandler::ViewOpenedHandler(ViewInfo* info)
{
    // The event is raised for other views too, so the key decides below whether this one concerns
    // the shops.
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view == nullptr)
        return;
    const std::string key = view->get_Key()->ToUTF8();
    if (key == ViewKeys::SHOP_VIEW)
    {
        // The type is read before anything else happens, so a wrong parameter raises before the
        // screen is touched or the server asked.
        const ShopType type = ShopTypeOf(Kelto::NotNull(info->Args)->Param);
        if (view->get_ViewRoot() != nullptr)
            basal::ZuvLudraUtil::AddChildAndReset(view->get_ViewRoot(), nullptr);
        // The hook is optional: when none is set, or the view has no root, the shop's data are
        // still requested and the refresh mark still cleared.
        if (shopOpened != nullptr && view->get_ViewRoot() != nullptr)
            shopOpened->Invoke(view->get_ViewRoot(), Kelto::Box(type));
        // The data are requested at every opening, and the refresh mark for this type is then set
        // to false.
        Kelto::NotNull(Zuv::GetService<server::ShopService>())->GetShopInfo(static_cast<int32_t>(type), nullptr);
        Kelto::NotNull(DomainUtil::GD<ShopOwner>())->SetRefresh(type, false);
    }
    if (key == ViewKeys::EXCHANGE_VIEW)
    {
        if (view->get_ViewRoot() != nullptr)
            basal::ZuvLudraUtil::AddChildAndReset(view->get_ViewRoot(), nullptr);
        // The parameter is passed on as it came and may be null, as it is after a click on the
        // exchange building. Args itself is needed only when the hook is called.
        if (exchangeOpened != nullptr && view->get_ViewRoot() != nullptr)
            exchangeOpened->Invoke(view->get_ViewRoot(), Kelto::NotNull(info->Args)->Param);
        // One exchange screen serves a whole list of shop types, so the mark is cleared for all of
        // them together.
        Kelto::NotNull(DomainUtil::GD<ShopOwner>())->SetRefresh(ShopTypes::get_ExchangeShopTypeList(), false);
    }
}
}  // namespace vask::zuv::shop

KELTO_DEFINE(vask::zuv::shop::ShopEventHandler)
