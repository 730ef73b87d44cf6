/*
 * Runs the exchange screen, where each tab is one exchange shop paid in its own currency. OnEnable
 * fills the tab lists, wires the buttons and starts listening; OnDisable stops listening. A tab
 * click or a confirmed refresh only sends a request to ShopService, and the goods grid, currency
 * total and refresh line are redrawn by UpdateData when the shop domain reports a change. The
 * selected tab index ties btnList, typeList and resTypeList together, so the three must keep the
 * same order.
 */
#include "vask/zuv/shop/ui/ExchangeController.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Number.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/shop/ShopModel.h"
#include "vask/zuv/shop/ShopUtil.h"
#include "vask/zuv/shop/ui/ShopScreenParts.h"
#include "vask/zuv/shop/ui/ShopScreens.h"
#include "vask/zuv/shop/ui/ZuvShopUiLiterals.h"

namespace vask::zuv::shop
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ResourceOwner;
using basal::domain::ResourcesType;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetOnClick;
using LudraEngine::GameObject;
using main::ZuvAudioName;
using screenparts::ComponentOf;
using screenparts::Write;
using Click = common::ClickHandler;

// Gives 0 while there is no resource owner, so the coin and diamond labels can be written at any
// time.
int32_t Held(ResourcesType type)
{
    auto* resources = DomainUtil::GD<ResourceOwner>();
    return resources != nullptr ? resources->GetResourceNum(type) : 0;
}

// UNION has no case of its own and falls to the default, as would any type without a case. A new
// exchange shop with another currency needs a case here, or its tab shows the union contribution.
ResourcesType CurrencyOf(ShopType type)
{
    switch (type)
    {
    case ShopType::COLOSSEO:
        return ResourcesType::COLOSSEO_INTEGRAL;
    case ShopType::EXPEDITION:
        return ResourcesType::EXPEDITION_INTEGRAL;
    case ShopType::TOTEM:
        return ResourcesType::TOTEM_SECRET_INTEGRAL;
    default:
        return ResourcesType::UNION_CONTRIBUTION;
    }
}

vask::widgets::UIToggle* ToggleOf(GameObject* tab)
{
    return ComponentOf<vask::widgets::UIToggle>(tab);
}
}  // namespace

void ExchangeController::Ctor()
{
    // btnList is read without a null test in OnEnable, GetSelectTabIndex and UpdateBtn, so it has
    // to exist even when the screen has no tabs.
    btnList = Kelto::New<Objects>();
    typeList = Kelto::New<Types>();
    resTypeList = Kelto::New<ResTypes>();
}

void ExchangeController::OnEnable()
{
    screenparts::InstallOpeners();
    // Comes before Listen because the event handlers read both lists: get_ShopType takes an entry
    // of typeList by index and needs at least one there.
    FillTabs();
    UpdateCoin();
    UpdateDiamond();
    for (int32_t i = 0; i < btnList->get_Count(); ++i)
        SetOnClick(btnList->get_Item(i), Click::Bind<&ExchangeController::ClickTabBtnHandler>(this));
    SetOnClick(refreshBtn, Click::Bind<&ExchangeController::ClickRefreshBtnHandler>(this));
    SetOnClick(closeBtn, Click::Bind<&ExchangeController::ClickCloseBtnHandler>(this));
    SetOnClick(buyCoin, Click::Bind<&ExchangeController::OnClickBuyCoinHandler>(this));
    SetOnClick(buyDiamond, Click::Bind<&ExchangeController::OnClickBuyDiamondHandler>(this));
    SetOnClick(openSysBtn, Click::Bind<&ExchangeController::OnClickOpenSysHandler>(this));
    Listen(true);
}

void ExchangeController::FillTabs()
{
    // A prefab description cannot carry lists of numbers: without its own
    // lists the tabs are the exchange shops in the module's order, each
    // with the currency it is paid in.
    if (typeList == nullptr)
        typeList = Kelto::New<Types>();
    if (resTypeList == nullptr)
        resTypeList = Kelto::New<ResTypes>();
    // A typeList that already has entries is kept, and resTypeList is then left as it is too.
    // get_ResourcesType uses the same index on both, so preset lists must match entry for entry.
    if (typeList->get_Count() > 0)
        return;
    Types* order = ShopTypes::get_ExchangeShopTypeList();
    for (int32_t i = 0; i < order->get_Count(); ++i)
        typeList->Add(order->get_Item(i));
    // Emptied first so that the currencies line up with the types just added: index 2 is TOTEM in
    // one list and TOTEM_SECRET_INTEGRAL in the other. An entry left over at the front would shift
    // each tab to a wrong currency.
    resTypeList->Clear();
    for (int32_t i = 0; i < typeList->get_Count(); ++i)
        resTypeList->Add(CurrencyOf(typeList->get_Item(i)));
}

void ExchangeController::OnDisable()
{
    Listen(false);
}

// Adding and removing share one method so that both name the same two handlers on the same events.
// Each Listen(true) needs its Listen(false), or a disabled screen would go on being redrawn.
void ExchangeController::Listen(bool on)
{
    auto* resource = MainEvents::E<ResourceChangedArgs*>::Handler::Bind<&ExchangeController::OnResourceChangedHandler>(this);
    auto* shop = ShopEvents::E<vask::core::EventArgs*>::Handler::Bind<&ExchangeController::ShopChangeHandler>(this);
    if (on)
    {
        MainEvents::get_INS()->onResourceChanged->Add(resource);
        ShopEvents::get_INS()->onChangedShopDomain->Add(shop);
        return;
    }
    MainEvents::get_INS()->onResourceChanged->Remove(resource);
    ShopEvents::get_INS()->onChangedShopDomain->Remove(shop);
}

// A pending changeType, where 0 means none, wins over the toggles, so the getters already answer
// for the requested shop before its tab is switched on. Otherwise the first toggle that is on
// decides. With changeType TOTEM and the module's order the answer is 2, whatever the toggles say.
// With no request and no toggle on, it is 0, the first tab.
int32_t ExchangeController::GetSelectTabIndex()
{
    if (static_cast<int32_t>(changeType) != 0)
        for (int32_t i = 0; i < typeList->get_Count(); ++i)
            if (typeList->get_Item(i) == changeType)
                return i;
    for (int32_t i = 0; i < btnList->get_Count(); ++i)
        if (auto* toggle = ToggleOf(btnList->get_Item(i)); toggle != nullptr && toggle->get_value())
            return i;
    return 0;
}

ShopType ExchangeController::get_ShopType()
{
    return typeList->get_Item(GetSelectTabIndex());
}

ResourcesType ExchangeController::get_ResourcesType()
{
    return resTypeList->get_Item(GetSelectTabIndex());
}

ShopModel* ExchangeController::get_ShopModel()
{
    return Kelto::NotNull(DomainUtil::GD<ShopModelOwner>())->GetModel(get_ShopType());
}

// Takes no result from the call; the screen is refilled through ShopChangeHandler when
// onChangedShopDomain fires.
void ExchangeController::GetExchangeInfo()
{
    Kelto::NotNull(Zuv::GetService<server::ShopService>())->GetShopInfo(static_cast<int32_t>(get_ShopType()), nullptr);
}

void ExchangeController::ShopChangeHandler(PlainInfo*)
{
    UpdateData();
}

void ExchangeController::UpdateData()
{
    // Turns a pending changeType into a switched-on toggle. The loop is skipped when nothing is
    // pending, which leaves the player's own choice of tab alone.
    for (int32_t i = 0; static_cast<int32_t>(changeType) != 0 && i < typeList->get_Count(); ++i)
        if (typeList->get_Item(i) == changeType)
        {
            if (i < btnList->get_Count())
                if (auto* toggle = ToggleOf(btnList->get_Item(i)))
                    toggle->set_value(true);
            break;
        }
    // Cleared only after the toggle is set: from here on GetSelectTabIndex reads the toggles, and
    // the colours, grid, total and refresh line below all follow from them. A request that stayed
    // set would override later tab clicks.
    changeType = static_cast<ShopType>(0);
    UpdateBtn();
    if (auto* grid = ComponentOf<ShopGoodsPanelController>(goodsPanel))
        grid->set_ShopType(get_ShopType());
    UpdateRes();
    Write(refreshTime, ShopUtil::GetNextRefreshDesc(get_ShopType()), ZuvColor::GREEN);
}

void ExchangeController::UpdateBtn()
{
    for (int32_t i = 0; i < btnList->get_Count(); ++i)
    {
        GameObject* tab = btnList->get_Item(i);
        auto* toggle = ToggleOf(tab);
        auto* label = tab != nullptr ? tab->GetComponentInChildren<vask::widgets::UILabel>() : nullptr;
        // The label's present text is passed back in, so what changes is the colour: WHITE for the
        // tab that is on, PALE_WHITE for the others and for a tab without a toggle.
        if (label != nullptr)
            Write(label->get_gameObject(), label->get_text(),
                  toggle != nullptr && toggle->get_value() ? ZuvColor::WHITE : ZuvColor::PALE_WHITE);
    }
}

void ExchangeController::UpdateRes()
{
    auto* resources = DomainUtil::GD<ResourceOwner>();
    basal::domain::Resource* record = resources != nullptr ? resources->GetResourceByType(get_ResourcesType()) : nullptr;
    // Without a record the total and the icon keep what they showed before.
    if (record == nullptr)
        return;
    if (ComponentOf<vask::widgets::UILabel>(totalRes) != nullptr)
        ZuvLudraUtil::SetLabelText(totalRes, System::Int32::ToString(record->get_Number()), vask::widgets::UILabel::Effect::Shadow);
    // The sprite name is the prefix followed by the currency's item id, so an id of 12 asks for
    // the prefix with 12 appended.
    common::SetSprite(resIcon, L::kShopResIconPrefix + std::to_string(record->get_ItemID()));
}

void ExchangeController::UpdateCoin()
{
    Write(coinLabel, std::to_string(Held(ResourcesType::COIN)), ZuvColor::YELLOW);
}

void ExchangeController::UpdateDiamond()
{
    Write(diamondLabel, std::to_string(Held(ResourcesType::DIAMOND)), ZuvColor::BLUE);
}

// Recolours the tabs at once but leaves the grid and the total to UpdateData, which waits for the
// shop domain's change event.
void ExchangeController::ClickTabBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_TABLE());
    GetExchangeInfo();
    UpdateBtn();
}

void ExchangeController::ClickRefreshBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    // The box only asks; Refresh below is handed over as the callback and sends the request.
    ShopUtil::Refresh(get_ShopType(), Kelto::Delegate<void()>::Bind<&ExchangeController::Refresh>(this));
}

// Runs when the player confirms and reads the selected tab at that moment.
void ExchangeController::Refresh()
{
    Kelto::NotNull(Zuv::GetService<server::ShopService>())->RefreshShop(static_cast<int32_t>(get_ShopType()), nullptr);
}

void ExchangeController::ClickCloseBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_RETURN());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::EXCHANGE_VIEW));
}

void ExchangeController::OnClickBuyCoinHandler(GameObject*)
{
    // The boxes' host asks the coin price and shows the buy-coin box.
    auto* params = Kelto::Array<System::Object*>::New(1);
    (*params)[0] = Kelto::Box(ResourcesType::COIN);
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::BUY_RES_BOX, params);
}

void ExchangeController::OnClickBuyDiamondHandler(GameObject*)
{
    // Without a VIP owner the click does nothing.
    if (auto* vip = DomainUtil::GD<player::VIPOwner>())
        vip->OpenVIPView(player::VIPViewType::CHARGE);
}

// Leads from the selected shop to the feature that belongs to it: the COLOSSEO tab checks the
// COLOSSEO feature and opens COLOSSEO_VIEW. A feature that is still closed gives a tip with its
// opening level instead, and the open sound is not played.
void ExchangeController::OnClickOpenSysHandler(GameObject*)
{
    const basal::domain::ZuvFuncSys feature = ShopTypes::GetShopTypeSys(get_ShopType());
    auto* features = Kelto::NotNull(DomainUtil::GD<basal::domain::FuncSysOwner>());
    if (!features->IsOpen(feature))
    {
        basal::domain::FuncSysModel* row = features->GetFuncSysModel(feature);
        // The tip names level 0 when the feature has no row.
        System::Object* args[1] = {Kelto::Box(row != nullptr ? row->get_OpenLevel() : 0)};
        System::String* text = Kelto::FormatComposite(Kelto::Str(L::kExchangeLevelTip), args, 1);
        MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(this, TipBoxArgs::Create(text, kTipSeconds));
        return;
    }
    PlaySound(ZuvAudioName::COMMON_OPENUI());
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(ShopTypes::GetShopTypeViewKey(get_ShopType()), nullptr);
}

void ExchangeController::OnResourceChangedHandler(ResourceInfo* info)
{
    const ResourcesType changed = Kelto::NotNull(Kelto::NotNull(info)->Args.Get())->GetResourcesType();
    if (changed == ResourcesType::COIN)
        UpdateCoin();
    else if (changed == ResourcesType::DIAMOND)
        UpdateDiamond();
    // A separate test, not a further else, because a preset resTypeList may hold COIN or DIAMOND
    // as a tab's currency, and then both places need the new number. UpdateRes reads the selected
    // tab's currency, not the changed one, so a change to another tab's currency just rewrites the
    // same total.
    if (resTypeList->Contains(changed))
        UpdateRes();
}
}  // namespace vask::zuv::shop

KELTO_DEFINE(vask::zuv::shop::ExchangeController)
