/*
 * Turns an offer into the text, payability and currency sprite that the shop widgets draw, and
 * connects the shop module to the screens when a view opens. The drawing helpers test a part
 * before writing to it, so a prefab without that part is skipped instead of failing. The openers
 * sit in static slots of ShopEventHandler; when called, they look up the controller on the opened
 * root and hand it the boxed ShopType.
 */
#include "vask/zuv/shop/ui/ShopScreenParts.h"

#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/shop/ShopEventHandler.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/shop/ui/ExchangeController.h"
#include "vask/zuv/shop/ui/ShopScreens.h"
#include "vask/zuv/shop/ui/ZuvShopUiLiterals.h"

namespace vask::zuv::shop::screenparts
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;

void Write(LudraEngine::GameObject* label, System::String* text, ZuvColor color)
{
    if (ComponentOf<vask::widgets::UILabel>(label) != nullptr)
        ZuvLudraUtil::SetLabelText(label, text, color, vask::widgets::UILabel::Effect::Shadow);
}

void Write(LudraEngine::GameObject* label, const std::string& text, ZuvColor color)
{
    Write(label, Kelto::Str(text), color);
}

std::string Colored(const std::string& text, ZuvColor color)
{
    return ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(text), color)->ToUTF8();
}

// An unsatisfied demand for 50 gives the text "50" and payable false. A null offer stops at
// NotNull, while a null BuyAction just yields the defaults.
Price PriceOf(ShopGoods* goods)
{
    Price price;
    basal::domain::ActionResult* buy = Kelto::NotNull(goods)->BuyAction;
    price.demand = buy != nullptr ? buy->GetFirstResourceDemandResult() : nullptr;
    if (price.demand == nullptr)
        return price;
    price.text = std::to_string(price.demand->GetExpectValue());
    price.payable = price.demand->IsSatisfy();
    return price;
}

void ShowResIcon(vask::widgets::UISprite* sprite, basal::domain::DemandResult* demand)
{
    if (sprite == nullptr || !LudraEngine::Object::op_Implicit(sprite))
        return;
    sprite->get_gameObject()->SetActive(demand != nullptr);
    if (demand != nullptr)
        sprite->set_spriteName(Kelto::Str(L::kShopResIconPrefix + std::to_string(demand->GetItemID())));
}

namespace
{
void ShopOpened(LudraEngine::GameObject* root, System::Object* param)
{
    if (auto* screen = ComponentOf<ShopPanelController>(root))
        screen->set_ShopType(*Kelto::Unbox<ShopType>(Kelto::NotNull(param)));
}

void ExchangeOpened(LudraEngine::GameObject* root, System::Object* param)
{
    auto* panel = ComponentOf<ExchangeController>(root);
    if (panel == nullptr)
        return;
    // Unlike the shop screen, the exchange panel may open without a type. The type is set before
    // the request so that the rebuild caused by the reply can find it.
    if (param != nullptr)
        panel->SetShopType(*Kelto::Unbox<ShopType>(param));
    panel->GetExchangeInfo();
}
}  // namespace

void InstallOpeners()
{
    // The null tests keep a handler that is already installed, so repeated calls change nothing.
    if (ShopEventHandler::shopOpened == nullptr)
        ShopEventHandler::shopOpened = ShopEventHandler::ScreenOpened::FromLambda(&ShopOpened);
    if (ShopEventHandler::exchangeOpened == nullptr)
        ShopEventHandler::exchangeOpened = ShopEventHandler::ScreenOpened::FromLambda(&ExchangeOpened);
}
}  // namespace vask::zuv::shop::screenparts
