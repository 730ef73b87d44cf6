/*
 * Draws the shop screen, the goods grid, their offer widget, the buy dialog and the auto-sell box,
 * and sends purchases, refreshes and sales to the server. Drawing is deferred: Update tests and
 * clears isChanged, so several changes before one Update cost a single rebuild. A click on an
 * offer stores it, loads the buy box and passes the offer on in the load callback. The reply
 * callbacks do not edit offers themselves; the shop screen redraws when onChangedShopDomain fires.
 * The spoken line runs as a fiber whose ID must be stopped before another starts.
 */
#include "vask/zuv/shop/ui/ShopScreens.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Random.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/dto/GoodsSaleOrderDTO.h"
#include "vask/dto/GoodsSaleOrderListDTO.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/shop/ShopConfig.h"
#include "vask/zuv/shop/ShopModel.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/shop/ShopUtil.h"
#include "vask/zuv/shop/ui/ShopScreenParts.h"
#include "vask/zuv/shop/ui/ZuvShopUiLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::shop
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::DemandResult;
using basal::domain::DomainUtil;
using basal::domain::Qualitys;
using basal::domain::ResourcesType;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using LudraEngine::GameObject;
using main::ZuvAudioName;
using screenparts::ComponentOf;
using screenparts::Write;
using Click = common::ClickHandler;
using Loaded = basal::CallbackNoState<GameObject*>;

// The shop data must exist before a screen draws; a missing owner stops here, whereas a missing
// inventory is tolerated in IsHasPropGoods.
ShopOwner* Shops()
{
    return Kelto::NotNull(DomainUtil::GD<ShopOwner>());
}

// The result is the tail of the title and NPC sprite names, so ShopType::BLACK contributes "black"
// and the atlas names have to follow the enumerators.
std::string LowerName(ShopType type)
{
    return util::Enums::GetName(type)->ToLowerInvariant()->ToUTF8();
}

// The icon on a part, fetched once.
package::PackageIconController* IconOf(GameObject* go)
{
    return ComponentOf<package::PackageIconController>(go);
}

// Boxes come through the asset storage; without one (a run that loads no
// bundles) nothing opens.
void LoadBox(System::String* bundle, System::String* prefab, Loaded::One* loaded)
{
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Load<GameObject>(bundle, prefab, Kelto::New<Loaded>(loaded));
}

void LoadBuyBox(Loaded::One* loaded)
{
    LoadBox(ShopAssetBundleName::get_SHOP_PANEL(), Kelto::Str(L::kShopBuyGoodsPrefab), loaded);
}

// The offer is set before the open request, so the dialog already has its goods when it is shown.
// A box that did not load or no longer exists is dropped quietly. The ID sent here is the one
// ClickCloseBtnHandler uses to close the box.
void OpenBuyBox(System::Object* sender, GameObject* box, ShopGoods* goods)
{
    if (box == nullptr || !LudraEngine::Object::op_Implicit(box))
        return;
    Kelto::NotNull(box->GetComponent<ShopBuyGoodsController>())->set_ShopGoodsInfo(goods);
    MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(sender,
                                                        RequestPopBoxOpenArgs::Create(ShopBuyGoodsController::kPopBoxID, box));
}
}  // namespace

void ShopGoodsItemController::Start()
{
    iconController = IconOf(iconItem);
    resIconUIS = ComponentOf<vask::widgets::UISprite>(resIcon);
}

void ShopGoodsItemController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    // The flag must not be raised before an offer is set, since a null offer stops the redraw
    // here.
    ShopGoods* goods = Kelto::NotNull(shopGoods.Get());
    System::String* count = System::Int32::ToString(goods->GetShopGoodsNum());
    // The lookup is repeated on a redraw while the cached icon is still null, so drawing does not
    // depend on Start having found it.
    if (iconController == nullptr)
        iconController = IconOf(iconItem);
    if (iconController != nullptr)
    {
        iconController->SetIcon(goods->GetGoodsItemID(), 1.0f);
        iconController->SetNum(count, ZuvColor::WHITE);
    }
    Write(numLabel, count, ZuvColor::WHITE);
    SetShown(soldOut, goods->Number <= 0);
    Write(nameLabel, goods->get_Name(), Qualitys::GetZuvColor(goods->GetGoodsQuality()));
    screenparts::Price price = screenparts::PriceOf(goods);
    // These two parts cover coins and diamonds. A price in another resource shows neither, and its
    // icon comes from ShowResIcon through the demand's item ID.
    SetShown(coin, price.demand != nullptr && price.demand->GetResourceType() == ResourcesType::COIN);
    SetShown(diamond, price.demand != nullptr && price.demand->GetResourceType() == ResourcesType::DIAMOND);
    Write(costLabel, price.text, price.payable ? ZuvColor::WHITE : ZuvColor::RED);
    if (resIconUIS == nullptr)
        resIconUIS = ComponentOf<vask::widgets::UISprite>(resIcon);
    screenparts::ShowResIcon(resIconUIS, price.demand);
}

void ShopPanelController::Awake()
{
    screenparts::InstallOpeners();
}

void ShopPanelController::Start()
{
    titleUIS = ComponentOf<vask::widgets::UISprite>(title);
    npcUIS = ComponentOf<vask::widgets::UISprite>(npc);
    uiGrid = ComponentOf<vask::widgets::UIGrid>(grid);
    scrollViewUISV = ComponentOf<vask::widgets::UIScrollView>(scrollView);
}

void ShopPanelController::OnEnable()
{
    SetOnClick(backBtn, Click::Bind<&ShopPanelController::ClickBackBtnHandler>(this));
    SetOnClick(refreshBtn, Click::Bind<&ShopPanelController::ClickRefreshBtnHandler>(this));
    SetOnClick(npc, Click::Bind<&ShopPanelController::ClickNPCHandler>(this));
    Listen(true);
}

void ShopPanelController::OnDisable()
{
    Listen(false);
    // The line's timer would otherwise touch a screen that is going away.
    StopSay();
}

// Adding and removing share one list of handlers so that the two stay in step. Bind is called anew
// each time, so removal has to match on target and method, not on the delegate added earlier. A
// handler added to one branch needs its counterpart in the other.
void ShopPanelController::Listen(bool on)
{
    using Handler = ShopEvents::E<vask::core::EventArgs*>::Handler;
    ShopEvents* events = ShopEvents::get_INS();
    auto* changed = Handler::Bind<&ShopPanelController::ChangedShopDomainHandler>(this);
    auto* bought = Handler::Bind<&ShopPanelController::BuyGoodsHandler>(this);
    auto* soldOut = Handler::Bind<&ShopPanelController::SoldOutGoodsHandler>(this);
    if (on)
    {
        events->onChangedShopDomain->Add(changed);
        events->onBuyGoods->Add(bought);
        events->onSoldOutGoods->Add(soldOut);
        return;
    }
    events->onChangedShopDomain->Remove(changed);
    events->onBuyGoods->Remove(bought);
    events->onSoldOutGoods->Remove(soldOut);
}

void ShopPanelController::ChangedShopDomainHandler(PlainInfo*)
{
    isChanged = true;
}

void ShopPanelController::BuyGoodsHandler(PlainInfo*)
{
    ShowNPCDialogue(ShopNPCSayType::BUY_GOODS);
}

void ShopPanelController::SoldOutGoodsHandler(PlainInfo*)
{
    ShowNPCDialogue(ShopNPCSayType::CLICK_SOLD_GOODS);
}

// The type is stored first because ShowNPCDialogue picks its line by it. This setter does not mark
// the screen for a redraw; ChangedShopDomainHandler does. The auto-sell box is loaded just when
// the player holds something to offer in it.
void ShopPanelController::set_ShopType(ShopType value)
{
    type = value;
    ShowNPCDialogue(ShopNPCSayType::ENTER_SHOP);
    if (!IsHasPropGoods())
        return;
    System::String* bundle = ShopAssetBundleName::get_SHOP_AUTO_SELL_PANEL();
    LoadBox(bundle, bundle, Loaded::One::Bind<&ShopPanelController::LoadAutoSellCallback>(this));
}

// Besides answering, this refills PropGoodsList, which LoadAutoSellCallback later hands to the
// sell box, so it must run before that load. Entries that are null, empty or not of type PROP are
// left out. Without an inventory the list stays empty and the answer is false.
bool ShopPanelController::IsHasPropGoods()
{
    if (PropGoodsList == nullptr)
        PropGoodsList = Kelto::New<GoodsList>();
    PropGoodsList->Clear();
    auto* inventory = DomainUtil::GD<package::GoodsOwner>();
    GoodsList* held = inventory != nullptr ? inventory->GetGoodsList() : nullptr;
    for (int32_t i = 0; held != nullptr && i < held->get_Count(); ++i)
    {
        package::Goods* goods = held->get_Item(i);
        if (goods != nullptr && goods->get_GoodsType() == package::GoodsType::PROP && !goods->IsEmpty())
            PropGoodsList->Add(goods);
    }
    return PropGoodsList->get_Count() > 0;
}

// This box goes through the confirm-box events, not the pop-box ones of the buy dialog, and
// OnClickCloseBtnHandler closes it through the same pair. The goods are set before the request to
// show it.
void ShopPanelController::LoadAutoSellCallback(GameObject* panel)
{
    if (panel == nullptr || !LudraEngine::Object::op_Implicit(panel))
        return;
    Kelto::NotNull(panel->GetComponent<ShopAutoSellPanelController>())->set_SellGoodsList(PropGoodsList);
    MainEvents::get_INS()->onRequestConfirmBoxOpen->Trigger(this, RequestConfirmBoxArgs::Create(panel));
}

// A rebuild happens when isChanged is set, but the countdown at the end runs on each call, so the
// remaining time moves without redrawing the offers.
void ShopPanelController::Update()
{
    if (isChanged)
    {
        isChanged = false;
        if (titleUIS != nullptr)
            titleUIS->set_spriteName(Kelto::Str(L::kShopTitleSpritePrefix + LowerName(type)));
        SetShown(title, true);
        Write(refreshLabel, ShopUtil::GetNextRefreshDesc(type), ZuvColor::GREEN);
        if (npcUIS != nullptr)
            npcUIS->set_spriteName(Kelto::Str(L::kShopNpcSpritePrefix + LowerName(type)));
        SetShown(npc, true);
        SetShown(scrollView, true);
        // BLACK and MYSTICAL use kWidePerLine and keep their scroll position. Other types use
        // kPerLine and go back to the start on a rebuild. The row length must be set before
        // Reposition, which lays out the widgets.
        const bool wide = type == ShopType::BLACK || type == ShopType::MYSTICAL;
        if (uiGrid != nullptr)
            uiGrid->maxPerLine = wide ? kWidePerLine : kPerLine;
        if (!wide && scrollViewUISV != nullptr)
            scrollViewUISV->ResetPosition();
        ShopSpace::GoodsList* offers = Shops()->GetGoodsList(type);
        const int32_t n = offers->get_Count();
        // The previous list goes in and the result replaces it. With n offers, the loop below
        // pairs widget i with offer i, so the list needs at least n entries.
        itemList = ZuvLudraUtil::GetShowGameObjectList(goodsItem, n, itemList, grid, false);
        if (uiGrid != nullptr)
            uiGrid->Reposition();
        for (int32_t i = 0; i < n; ++i)
        {
            GameObject* widget = itemList->get_Item(i);
            shop::ShopGoods* offer = offers->get_Item(i);
            // The handler is chosen again at each rebuild because stock changes: a Number of 1
            // still opens the buy box, 0 gets the sold-out line.
            SetOnClick(widget, offer->Number < 1 ? Click::Bind<&ShopPanelController::OnClickSoldOutItemHandler>(this)
                                                 : Click::Bind<&ShopPanelController::OnClickItemHandler>(this));
            Kelto::NotNull(widget->GetComponent<ShopGoodsItemController>())->set_ShopGoods(offer);
        }
        SetShown(countDonwContainer, Shops()->GetCloseSpaceTime(type) > 0);
    }
    // A result of zero or less means there is no closing time to count down, and the label is not
    // written.
    const int64_t left = Shops()->GetCloseSpaceTime(type);
    if (left > 0)
        Write(countDownLabel, L::kShopCountDownPrefix + basal::CommonUtil::GetTimeTextByFormat_1(left)->ToUTF8(), ZuvColor::RED);
}

// The offer is looked up again in the owner by IndexID, so the dialog gets the owner's current
// entry. It waits in ShopGoods because the load callback receives just the box.
void ShopPanelController::OnClickItemHandler(GameObject* obj)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    auto* widget = Kelto::NotNull(Kelto::NotNull(obj)->GetComponent<ShopGoodsItemController>());
    ShopGoods = Shops()->GetGoods(type, Kelto::NotNull(widget->get_ShopGoods())->IndexID);
    LoadBuyBox(Loaded::One::Bind<&ShopPanelController::LoadBuyBoxCallback>(this));
}

void ShopPanelController::LoadBuyBoxCallback(GameObject* box)
{
    OpenBuyBox(this, box, ShopGoods);
}

void ShopPanelController::OnClickSoldOutItemHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    ShowNPCDialogue(ShopNPCSayType::CLICK_SOLD_GOODS);
}

void ShopPanelController::ClickNPCHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    ShowNPCDialogue(ShopNPCSayType::CLICK_NPC);
}

// Nothing is sent yet. ShopUtil::Refresh receives sureRefreshHandler, and that handler makes the
// server request.
void ShopPanelController::ClickRefreshBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    ShopUtil::Refresh(type, Kelto::Delegate<void()>::Bind<&ShopPanelController::sureRefreshHandler>(this));
}

void ShopPanelController::sureRefreshHandler()
{
    Kelto::NotNull(Zuv::GetService<server::ShopService>())
        ->RefreshShop(static_cast<int32_t>(type), server::ResponseCallback::Bind<&ShopPanelController::RefreshGoodsCallback>(this));
}

// Success adds just the NPC's line; the new offers arrive through the change event. A failed or
// absent reply leaves the screen as it is.
void ShopPanelController::RefreshGoodsCallback(basal::ZuvResponse* response)
{
    if (response != nullptr && response->get_Succeed())
        ShowNPCDialogue(ShopNPCSayType::REFRESH_GOODS);
}

// The title, NPC and scroll view are hidden so that a reopened screen does not show the former
// shop. The next rebuild in Update shows them again, so a part hidden here must also be shown
// there.
void ShopPanelController::ClickBackBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_RETURN());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::SHOP_VIEW));
    SetShown(title, false);
    SetShown(npc, false);
    SetShown(scrollView, false);
}

// Without a row for this shop and occasion, the current line and its timer carry on undisturbed.
void ShopPanelController::ShowNPCDialogue(ShopNPCSayType say)
{
    ShopNPCSayModel* row = Shops()->GetShopNPCSayModel(type, say);
    if (row == nullptr)
        return;
    // The old timer has to stop first, or it would hide the new line too early.
    StopSay();
    SetShown(dialogue, true);
    ShopNPCSayModel::Texts* lines = row->get_DescList();
    // The count test guards the draw from an empty list. Range excludes its upper bound for
    // integers, so three lines give an index from 0 to 2.
    if (lines != nullptr && lines->get_Count() > 0)
        Write(desc, lines->get_Item(LudraEngine::Random::Range(0, lines->get_Count())), ZuvColor::WHITE);
    coroutineID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(UpdateSay()));
}

// An ID of 0 means no timer is running, so this may be called at any time. It stops the timer but
// leaves the dialogue's visibility alone.
void ShopPanelController::StopSay()
{
    if (coroutineID == 0)
        return;
    Zuv::StopFiber(coroutineID);
    coroutineID = 0;
}

Kelto::Enumerator ShopPanelController::UpdateSay()
{
    // The wait outlasts this call, so the fiber holds its own reference to the controller while
    // suspended.
    Kelto::Ref<ShopPanelController> self = this;
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kSaySeconds);
    // The fiber is about to end by itself, so its ID is cleared; a later StopSay would otherwise
    // try to stop a finished fiber.
    self->coroutineID = 0;
    SetShown(self->dialogue, false);
}

void ShopGoodsPanelController::Start()
{
    uiGrid = ComponentOf<vask::widgets::UIGrid>(get_gameObject());
}

// Works like the rebuild of the shop screen, but the grid is this object itself, and row length,
// scrolling and countdown are not touched. A missing UIGrid skips the layout, while the widgets
// are still filled.
void ShopGoodsPanelController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    ShopSpace::GoodsList* offers = Shops()->GetGoodsList(shopType);
    const int32_t n = offers->get_Count();
    itemList = ZuvLudraUtil::GetShowGameObjectList(item, n, itemList, get_gameObject(), false);
    if (uiGrid == nullptr)
        uiGrid = ComponentOf<vask::widgets::UIGrid>(get_gameObject());
    if (uiGrid != nullptr)
        uiGrid->Reposition();
    for (int32_t i = 0; i < n; ++i)
    {
        GameObject* widget = itemList->get_Item(i);
        shop::ShopGoods* offer = offers->get_Item(i);
        Kelto::NotNull(widget->GetComponent<ShopGoodsItemController>())->set_ShopGoods(offer);
        SetOnClick(widget, offer->Number < 1 ? Click::Bind<&ShopGoodsPanelController::ClickSoldOutItemHandler>(this)
                                             : Click::Bind<&ShopGoodsPanelController::ClickItemHandler>(this));
    }
}

void ShopGoodsPanelController::ClickItemHandler(GameObject* obj)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    // The widget's own offer, not the owner's copy.
    ShopGoods = Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(obj)->GetComponent<ShopGoodsItemController>())->get_ShopGoods());
    LoadBuyBox(Loaded::One::Bind<&ShopGoodsPanelController::LoadBuyBoxCallback>(this));
}

void ShopGoodsPanelController::LoadBuyBoxCallback(GameObject* box)
{
    OpenBuyBox(this, box, ShopGoods);
}

// The grid has no dialogue of its own, so it raises the event. ShopPanelController answers it with
// the sold-goods line while it is enabled.
void ShopGoodsPanelController::ClickSoldOutItemHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    ShopEvents::get_INS()->onSoldOutGoods->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

void ShopBuyGoodsController::Start()
{
    iconController = IconOf(iconItem);
    costIconUIS = ComponentOf<vask::widgets::UISprite>(costIcon);
}

void ShopBuyGoodsController::OnEnable()
{
    SetOnClick(closeBtn, Click::Bind<&ShopBuyGoodsController::ClickCloseBtnHandler>(this));
    SetOnClick(surebtn, Click::Bind<&ShopBuyGoodsController::ClickSureBtnhandler>(this));
}

void ShopBuyGoodsController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    ShopGoods* goods = Kelto::NotNull(goodsInfo.Get());
    const std::string count = std::to_string(goods->GetShopGoodsNum());
    if (iconController == nullptr)
        iconController = IconOf(iconItem);
    if (iconController != nullptr)
        iconController->SetIcon(goods->GetGoodsItemID(), 1.0f);
    Write(nameLabel, goods->get_Name(), Qualitys::GetZuvColor(goods->GetGoodsQuality()));
    screenparts::Price price = screenparts::PriceOf(goods);
    // White even for a price the player cannot pay, unlike the offer widget; a purchase beyond the
    // player's means is left to the server's answer.
    Write(costLabel, price.text, ZuvColor::WHITE);
    if (costIconUIS == nullptr)
        costIconUIS = ComponentOf<vask::widgets::UISprite>(costIcon);
    screenparts::ShowResIcon(costIconUIS, price.demand);
    using screenparts::Colored;
    // Write takes one colour for the whole label, so the green number between white words is made
    // with markup. This line shows how many units the offer contains, the next how many the player
    // owns.
    Write(buyLabel,
          Colored(L::kShopBuyCountText, ZuvColor::WHITE) + Colored(count, ZuvColor::GREEN) + Colored(L::kShopUnitText, ZuvColor::WHITE),
          ZuvColor::WHITE);
    Write(ownNumLabel,
          Colored(L::kShopOwnedCountText, ZuvColor::WHITE) + Colored(std::to_string(goods->GetGoodsNum()), ZuvColor::GREEN) +
              Colored(L::kShopUnitText, ZuvColor::WHITE),
          ZuvColor::WHITE);
    Write(descLabel, goods->get_Desc(), ZuvColor::WHITE);
}

void ShopBuyGoodsController::ClickSureBtnhandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_SOLD());
    // Nothing is checked here: the server decides, the reply redraws.
    ShopGoods* goods = Kelto::NotNull(goodsInfo.Get());
    // The shop is read from the offer, not from a screen, so the same dialog serves both the shop
    // screen and the goods grid.
    Kelto::NotNull(Zuv::GetService<server::ShopService>())
        ->BuyGoods(static_cast<int32_t>(goods->ShopType), goods->IndexID,
                   server::ResponseCallback::Bind<&ShopBuyGoodsController::BuyGoodsCallback>(this));
}

// A failed purchase leaves the dialog open. On success the dialog closes before onBuyGoods is
// raised, and the shop screen answers that event with the NPC's line.
void ShopBuyGoodsController::BuyGoodsCallback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    ClickCloseBtnHandler(nullptr);
    ShopEvents::get_INS()->onBuyGoods->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

// A null argument marks a close made by the code after a purchase, which skips the closing sound.
// The close request goes out before the box is handed back to the asset storage.
void ShopBuyGoodsController::ClickCloseBtnHandler(GameObject* obj)
{
    if (obj != nullptr)
        PlaySound(ZuvAudioName::COMMON_CLOSEUI());
    MainEvents::get_INS()->onRequestPopBoxClose->Trigger(this, RequestPopBoxCloseArgs::Create(kPopBoxID));
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Back(get_gameObject());
}

void ShopAutoSellPanelController::Start()
{
    SetOnClick(closeBtn, Click::Bind<&ShopAutoSellPanelController::OnClickCloseBtnHandler>(this));
    SetOnClick(sureBtn, Click::Bind<&ShopAutoSellPanelController::OnClickSureBtnHandler>(this));
    Write(descLabel, L::kShopAutoSellDesc, ZuvColor::YELLOW);
    goodsUIGrid = ComponentOf<vask::widgets::UIGrid>(goodsGrid);
}

void ShopAutoSellPanelController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    // A null list counts as empty, giving no icons and a total of "0".
    const int32_t n = sellGoodsList != nullptr ? sellGoodsList->get_Count() : 0;
    itemList = ZuvLudraUtil::GetShowGameObjectList(iconItem, n, itemList, goodsGrid, false);
    if (goodsUIGrid == nullptr)
        goodsUIGrid = ComponentOf<vask::widgets::UIGrid>(goodsGrid);
    if (goodsUIGrid != nullptr)
        goodsUIGrid->Reposition();
    int64_t total = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        package::Goods* goods = sellGoodsList->get_Item(i);
        if (package::PackageIconController* icon = IconOf(itemList->get_Item(i)))
        {
            icon->SetIcon(goods->ItemID, 1.0f);
            icon->SetNum(System::Int32::ToString(goods->Number), ZuvColor::WHITE);
        }
        // Widened before multiplying: a price of 50000 times 50000 pieces is 2500000000, beyond
        // the 32-bit limit of 2147483647. Stacks of 5 at 100 and 3 at 20 add up to 560.
        total += int64_t{goods->GetSellPrice()} * goods->Number;
    }
    Write(sellLabel, std::to_string(total), ZuvColor::YELLOW);
}

// Sends one order per list entry with its full Number, so the player sells whole stacks and two
// entries of the same item stay separate orders. A null list results in an empty order list.
void ShopAutoSellPanelController::OnClickSureBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_SOLD());
    auto* orders = Kelto::New<dto::GoodsSaleOrderListDTO>();
    orders->set_saleOrderList(Kelto::New<System::Collections::Generic::List<dto::GoodsSaleOrderDTO*>>());
    for (int32_t i = 0; sellGoodsList != nullptr && i < sellGoodsList->get_Count(); ++i)
    {
        auto* order = Kelto::New<dto::GoodsSaleOrderDTO>();
        order->set_goodsID(int64_t{sellGoodsList->get_Item(i)->ItemID});
        order->set_saleNumber(sellGoodsList->get_Item(i)->Number);
        orders->get_saleOrderList()->Add(order);
    }
    Kelto::NotNull(Zuv::GetService<server::PackagesService>())
        ->BulkSaleGoods(orders, server::ResponseCallback::Bind<&ShopAutoSellPanelController::SellGoodsCallback>(this));
}

// A failed sale keeps the box open with its goods, so the player can press the button again.
void ShopAutoSellPanelController::SellGoodsCallback(basal::ZuvResponse* response)
{
    if (response != nullptr && response->get_Succeed())
        OnClickCloseBtnHandler(nullptr);
}

// The argument is ignored, so the closing sound also plays after a successful sale, in contrast to
// the buy dialog.
void ShopAutoSellPanelController::OnClickCloseBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLOSEUI());
    MainEvents::get_INS()->onRequestConfirmBoxClose->Trigger(this, nullptr);
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Back(get_gameObject());
}
}  // namespace vask::zuv::shop

// These stand outside the namespace and therefore use full names. A controller class added to this
// file needs a line here as well.
KELTO_DEFINE(vask::zuv::shop::ShopGoodsItemController)
KELTO_DEFINE(vask::zuv::shop::ShopPanelController)
KELTO_DEFINE(vask::zuv::shop::ShopGoodsPanelController)
KELTO_DEFINE(vask::zuv::shop::ShopBuyGoodsController)
KELTO_DEFINE(vask::zuv::shop::ShopAutoSellPanelController)
