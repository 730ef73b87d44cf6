// The exchange panel (EXCHANGE_VIEW): one tab per exchange shop, the chosen
// shop's offers through the goods grid, the balance of its currency, the
// coin and diamond balances with their buttons, the next refresh and the
// refresh button, and the button to the feature that earns the currency.
// A tab asked for by the opener is switched on at the first rebuild; after
// that the toggles alone decide. Every shop reply rebuilds the panel.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/shop/ShopEvents.h"
#include "vask/zuv/shop/ShopTypes.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::shop
{
class ShopModel;

class ExchangeController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Types = System::Collections::Generic::List<shop::ShopType>;
    using ResTypes = System::Collections::Generic::List<basal::domain::ResourcesType>;
    using PlainInfo = ShopEvents::E<vask::core::EventArgs*>::Info;
    using ResourceInfo = MainEvents::E<ResourceChangedArgs*>::Info;

    // How long the tip of a feature not yet open shows.
    static constexpr float kTipSeconds = 1.5f;

    void Ctor();
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, SetShopType, (shop::ShopType type)) { changeType = type; }
    // Asks for the selected tab's shop; its reply builds the panel.
    KELTO_METHOD_DECL(void, GetExchangeInfo, ());
    KELTO_METHOD_DECL(int32_t, GetSelectTabIndex, ());
    KELTO_METHOD_DECL(shop::ShopType, get_ShopType, ());
    KELTO_METHOD_DECL(basal::domain::ResourcesType, get_ResourcesType, ());
    KELTO_METHOD_DECL(ShopModel*, get_ShopModel, ());
    KELTO_METHOD_DECL(void, UpdateData, ());
    KELTO_METHOD_DECL(void, UpdateBtn, ());
    KELTO_METHOD_DECL(void, UpdateRes, ());

    KELTO_METHOD_DECL(void, ClickTabBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickRefreshBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickCloseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickBuyCoinHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickBuyDiamondHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickOpenSysHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, Refresh, ());
    KELTO_METHOD_DECL(void, ShopChangeHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, OnResourceChangedHandler, (ResourceInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, goodsPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, refreshBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, resIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, totalRes);
    KELTO_MEMBER(LudraEngine::GameObject*, refreshTime);
    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, openSysBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, coinLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, buyCoin);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, buyDiamond);
    KELTO_MEMBER(Objects*, btnList);
    KELTO_MEMBER(Types*, typeList);
    KELTO_MEMBER(ResTypes*, resTypeList);
    // 0 for none.
    KELTO_MEMBER(shop::ShopType, changeType);

private:
    void Listen(bool on);
    void FillTabs();
    void UpdateCoin();
    void UpdateDiamond();
};
}  // namespace vask::zuv::shop
