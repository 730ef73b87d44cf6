/*
 * Turns a slot into rows of candidates and, for one candidate, into rows of ways to get it. A
 * setter on a panel or row stores its data and raises a changed flag; that object's next Update
 * draws once and lowers the flag. Data runs down from WearWareBoxPanelController to the two panels
 * and from them to the rows they fill. Requests to open or close the get-way panel run back up
 * through the shared WareEvents, which the root listens to from Start to OnDestroy. Purchases and
 * compositions go through PackagesService, and their callbacks either raise the row's flag again
 * or fire the closing event.
 */
#include "vask/zuv/ware/ui/WareWearBox.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/dto/GoodsCompositeOrderDTO.h"
#include "vask/dto/GoodsCompositeOrderListDTO.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/tween/UITweens.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/GoodsTypes.h"
#include "vask/zuv/shop/ShopTypes.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/ware/ui/WareIcons.h"
#include "vask/zuv/ware/ui/WareScreenParts.h"
#include "vask/zuv/ware/ui/ZuvWareScreensLiterals.h"
#include "vask/zuv/ware/Ware.h"
#include "vask/zuv/ware/WareModel.h"

namespace vask::zuv::ware
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using LudraEngine::GameObject;
using Click = common::ClickHandler;
using screenparts::Colored;
using screenparts::ComponentOf;
using screenparts::Write;

// A null text becomes an empty one, so that callers can join and write the result without a check
// of their own.
std::string WayText(System::String* text)
{
    return text != nullptr ? text->ToUTF8() : std::string();
}

// With no resource owner the count is 0, so that a positive price then fails the check in
// OnClickGotoBtnHandler.
int32_t ExpeditionPoints()
{
    basal::domain::ResourceOwner* resources = basal::domain::DomainUtil::get_ResourceOwner();
    return resources != nullptr ? resources->GetResourceNum(basal::domain::ResourcesType::EXPEDITION_INTEGRAL) : 0;
}

// The back button, the view's close button and a successful composition all ask for closing
// through this event. The hiding and sliding are done in OnClosedGetWayHandler, so none of the
// senders needs a pointer to the root.
void FireClosedGetWay(System::Object* sender)
{
    WareEvents::get_INS()->onClosedGetWay->Trigger(sender, Kelto::New<vask::core::EventArgs>());
}

void Confirm(const std::string& text, Kelto::Delegate<void()>* sure)
{
    // The box gets its arguments by position, so the order matters: the text first, then the
    // delegate that makes the purchase.
    auto* params = Kelto::Array<System::Object*>::New(2);
    (*params)[0] = Kelto::Str(text);
    (*params)[1] = sure;
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::DEFAULT_BOX, params);
}
}  // namespace

// ---- WareGetWayItemController

void WareGetWayItemController::Start()
{
    SetOnClick(compositeBtn, Click::Bind<&WareGetWayItemController::OnClickCompositeBtnHandler>(this));
    SetOnClick(gotoBtn, Click::Bind<&WareGetWayItemController::OnClickGotoBtnHandler>(this));
}

// Giving the same way again still forces a redraw, since the values are not compared.
void WareGetWayItemController::set_GetWay(GetWay* value)
{
    getWay = value;
    isChanged = true;
}

// Follows the way to its composited goods and takes the first demand of their buy cost. HasModel
// is asked before the model is fetched; a missing way, model or cost ends in 0 instead of a null
// access.
int32_t WareGetWayItemController::Price()
{
    package::GoodsModel* goods = getWay != nullptr && basal::domain::DomainUtil::HasModel(getWay->CompositedGoodsItemID)
                                     ? getWay->get_CompositedGoodsModel()
                                     : nullptr;
    basal::domain::DemandResult* price = goods != nullptr ? goods->GetFirstBuyCostDemandRes() : nullptr;
    return price != nullptr ? price->GetExpectValue() : 0;
}

void WareGetWayItemController::Update()
{
    // While there is no way the flag stays raised, so the row is drawn by the first Update after
    // one arrives.
    if (!isChanged || getWay == nullptr)
        return;
    isChanged = false;
    const WareGetWay kind = getWay->WareGetWay;
    // The two buttons exclude each other: a CHIP way composes or buys chips, the other two kinds
    // use the goto button.
    SetShown(compositeBtn, kind == WareGetWay::CHIP);
    SetShown(gotoBtn, kind == WareGetWay::EXPEDITION || kind == WareGetWay::EXCHANGE);
    // A row can be given a way of another kind later, so both icons are hidden first and each case
    // shows the one it uses.
    SetShown(icon, false);
    SetShown(wareIcon, false);
    // The sprite is found by the enum value's own name, so renaming a value of WareGetWay also
    // changes the sprite that is looked up.
    const std::string kindSprite = fighter::screenparts::LowerName(util::Enums::GetName(kind));
    switch (kind)
    {
    case WareGetWay::EXCHANGE:
        Write(gotoLabel, L::kWareGetWayGoCaption, ZuvColor::WHITE);
        SetShown(icon, true);
        common::SetSprite(icon, kindSprite);
        // What Value holds depends on the kind: here it is text to show as it stands, in the CHIP
        // case a number of chips.
        Write(descLabel, WayText(getWay->Value));
        Write(title, WayText(WareGetWays::GetDesc(WareGetWay::EXCHANGE)));
        break;
    case WareGetWay::EXPEDITION:
    {
        SetShown(icon, true);
        common::SetSprite(icon, kindSprite);
        Write(gotoLabel, L::kWareGetWayExchangeCaption, ZuvColor::WHITE);
        const int32_t price = Price();
        // The price is part of this title, so it is written only when there is one to put in.
        if (price > 0)
            Write(title, WareGetWays::Format(WayText(WareGetWays::GetDesc(WareGetWay::EXPEDITION)).c_str(), {std::to_string(price)})->ToUTF8());
        // The points held come first, then the price: with 300 points and a price of 450 the text
        // is given 300 and 450.
        Write(descLabel, WareGetWays::Format(L::kWareGetWayPointsText, {std::to_string(ExpeditionPoints()), std::to_string(price)})->ToUTF8());
        break;
    }
    case WareGetWay::CHIP:
    {
        SetShown(wareIcon, true);
        if (auto* sprite = ComponentOf<vask::widgets::UISprite>(wareIcon))
            if (main::IconManager* icons = Zuv::IconManager;
                icons != nullptr && basal::domain::DomainUtil::HasModel(getWay->CompositedGoodsItemID))
                icons->GetUIIcon(sprite, getWay->CompositedGoodsItemID);
        const int32_t held = getWay->get_ChipNum();
        // Value must hold a whole number for a CHIP way, as it is parsed here and again on the
        // click.
        const int32_t need = System::Int32::Parse(getWay->Value);
        Write(descLabel, L::kWareGetWayChipCaption + std::to_string(held) + L::kWareCountSeparator + WayText(getWay->Value));
        // With 3 chips held of 10 needed the button offers buying; from 10 of 10 on it offers
        // composing. OnClickCompositeBtnHandler makes the same comparison, so change both together
        // or the caption will not match what the click does.
        Write(compositeLabel, held < need ? L::kWareGetWayBuyCaption : L::kWareGetWayComposeCaption, ZuvColor::WHITE);
        package::GoodsModel* made = basal::domain::DomainUtil::HasModel(getWay->CompositedGoodsItemID) ? getWay->get_CompositedGoodsModel() : nullptr;
        // The mark appears only if the goods to be made are themselves of the chip type; goods
        // without a model count as not a chip.
        const bool chip = made != nullptr && made->GetGoodsType() == package::GoodsType::WARE_CHIP;
        SetShown(desc, chip);
        if (chip)
            common::SetSprite(desc, L::kWareGetWayChipMark);
        Write(title, WayText(WareGetWays::GetDesc(WareGetWay::CHIP)));
        break;
    }
    }
}

// One button serves two actions, chosen by the count at the time of the click and not by the
// caption drawn earlier. Too few chips lead to a confirm box and then BuyChips; enough of them
// send the composition at once.
void WareGetWayItemController::OnClickCompositeBtnHandler(GameObject*)
{
    if (getWay == nullptr || getWay->WareGetWay != WareGetWay::CHIP)
        return;
    PlaySound(main::ZuvAudioName::PACKAGE_COMPOSE());
    if (getWay->get_ChipNum() < System::Int32::Parse(getWay->Value))
        return Confirm(WayText(getWay->get_BuyDesc()), Kelto::Delegate<void()>::Bind<&WareGetWayItemController::BuyChips>(this));
    auto* order = Kelto::New<dto::GoodsCompositeOrderDTO>();
    order->set_goodsID(getWay->CompositedGoodsItemID);
    order->set_compositeNumber(1);
    // The service takes a list of orders, so the single order for one piece is wrapped in one. The
    // new DTO is given its list before get_goodsList is used to add to it.
    auto* orders = Kelto::New<dto::GoodsCompositeOrderListDTO>();
    orders->set_goodsList(Kelto::New<System::Collections::Generic::List<dto::GoodsCompositeOrderDTO*>>());
    orders->get_goodsList()->Add(order);
    Kelto::NotNull(Zuv::GetService<server::PackagesService>())
        ->Composite(orders, server::ResponseCallback::Bind<&WareGetWayItemController::CompositeCallback>(this));
}

// Runs when the confirm box calls back, some time after the click, so getWay is checked and read
// afresh here.
void WareGetWayItemController::BuyChips()
{
    if (getWay == nullptr)
        return;
    Kelto::NotNull(Zuv::GetService<server::PackagesService>())
        ->Buy(getWay->ChipGoodsItemID, getWay->get_BuyNum(), kBuyChipsAction,
              server::ResponseCallback::Bind<&WareGetWayItemController::BuyCallback>(this));
}

void WareGetWayItemController::OnClickGotoBtnHandler(GameObject*)
{
    if (getWay == nullptr)
        return;
    screenparts::PlayClick();
    if (getWay->WareGetWay == WareGetWay::EXCHANGE)
    {
        // The shop replaces both ware views, so they are closed before it opens. After the first
        // close only the local views pointer is used, nothing of this row.
        basal::ViewManager* views = Kelto::NotNull(Zuv::get_ViewManager());
        views->CloseView(Kelto::Str(ViewKeys::WEARWAREBOX_VIEW));
        views->CloseView(Kelto::Str(ViewKeys::WARE_VIEW));
        views->OpenView(Kelto::Str(ViewKeys::EXCHANGE_VIEW), Kelto::Box(shop::ShopType::EXPEDITION));
        return;
    }
    if (getWay->WareGetWay != WareGetWay::EXPEDITION)
        return;
    // Points equal to the price are enough: 450 against 450 goes on to the confirm box, 300
    // against 450 shows the tip and stops.
    const int32_t price = Price();
    if (ExpeditionPoints() < price)
        return screenparts::Tip(this, L::kWareExpeditionShortTip);
    package::GoodsModel* goods = basal::domain::DomainUtil::HasModel(getWay->CompositedGoodsItemID) ? getWay->get_CompositedGoodsModel() : nullptr;
    Confirm(WareGetWays::Format(L::kWareExpeditionConfirm, {std::to_string(price), goods != nullptr ? WayText(goods->get_Name()) : std::string()})
                ->ToUTF8(),
            Kelto::Delegate<void()>::Bind<&WareGetWayItemController::BuyGoods>(this));
}

void WareGetWayItemController::BuyGoods()
{
    if (getWay == nullptr)
        return;
    Kelto::NotNull(Zuv::GetService<server::PackagesService>())
        ->Buy(getWay->CompositedGoodsItemID, 1, kBuyGoodsAction, server::ResponseCallback::Bind<&WareGetWayItemController::BuyCallback>(this));
}

// Serves both purchases. It changes no numbers itself: the raised flag makes the next Update read
// the chips, points and captions again. A failed or null response leaves the row as it was.
void WareGetWayItemController::BuyCallback(basal::ZuvResponse* response)
{
    if (response != nullptr && response->get_Succeed())
        isChanged = true;
}

// On success the get-way panel is closed first, then onUpdate tells the listeners that ware data
// has changed, and the tip comes last. A failed or null response leaves the panel open.
void WareGetWayItemController::CompositeCallback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    FireClosedGetWay(this);
    WareEvents::get_INS()->onUpdate->Trigger(this, Kelto::New<vask::core::EventArgs>());
    screenparts::Tip(this, L::kWareComposedTip);
}

// ---- WareGetWayPanelController

void WareGetWayPanelController::Start()
{
    SetOnClick(backBtn, Click::Bind<&WareGetWayPanelController::OnClickBackBtnHandler>(this));
}

void WareGetWayPanelController::set_WareInfo(WareInfo* value)
{
    wareInfo = value;
    isChanged = true;
}

void WareGetWayPanelController::Update()
{
    if (!isChanged || wareInfo == nullptr)
        return;
    isChanged = false;
    if (auto* shown = ComponentOf<WareIconController>(wareIcon))
        shown->set_WareInfo(wareInfo);
    // The flag is already lowered, so a ware without a table row is logged and not tried again
    // each frame. The icon has been set by then; the name and the ways keep what they showed
    // before.
    WareModel* row = basal::domain::DomainUtil::HasModel(wareInfo->WareItemID) ? wareInfo->GetWareModel() : nullptr;
    if (row == nullptr)
    {
        screenparts::LogOnce("get-way ware row", wareInfo->WareItemID);
        return;
    }
    Write(nameLabel, WayText(row->Name));
    WareModel::Ways* ways = row->GetWareGetWayList();
    if (wayItem == nullptr || getWayGrid == nullptr)
        return;
    // The previous list is handed back in, and the result replaces it, so itemList has to be kept
    // between refreshes.
    itemList = ZuvLudraUtil::GetShowGameObjectList(wayItem, ways->get_Count(), itemList, getWayGrid, true);
    if (auto* layout = ComponentOf<vask::widgets::UIGrid>(getWayGrid))
        layout->Reposition();
    // Bounded by both lists, so neither is read past its end if their counts differ. The rows only
    // take their way here and draw in their own Update.
    for (int32_t i = 0; i < ways->get_Count() && i < itemList->get_Count(); ++i)
        if (auto* row = itemList->get_Item(i)->GetComponent<WareGetWayItemController>())
            row->set_GetWay(ways->get_Item(i));
}

void WareGetWayPanelController::OnClickBackBtnHandler(GameObject*)
{
    screenparts::PlayClick();
    FireClosedGetWay(this);
}

// ---- WearWareItemController

void WearWareItemController::Start()
{
    SetOnClick(wearBtn, Click::Bind<&WearWareItemController::OnClickWareBtnHandler>(this));
    SetOnClick(getWayBtn, Click::Bind<&WearWareItemController::OnClickGetWayBtnHandler>(this));
}

void WearWareItemController::set_WareInfo(WareInfo* value)
{
    wareInfo = value;
    IsChanged = true;
}

void WearWareItemController::Update()
{
    if (!IsChanged || wareInfo == nullptr)
        return;
    IsChanged = false;
    // CanWear alone decides between the buttons, so a row shows exactly one of them.
    SetShown(wearBtn, wareInfo->CanWear);
    SetShown(getWayBtn, !wareInfo->CanWear);
    if (auto* shown = ComponentOf<WareIconController>(wareIcon))
        shown->set_WareInfo(wareInfo);
    package::GoodsModel* goods = wareInfo->GetModel();
    Write(nameLabel, (goods != nullptr ? WayText(goods->Name) : std::string()) + L::kWareNameCountSeparator + std::to_string(wareInfo->Number));
    // The width is read after the text has been written, so that a label that sizes itself to its
    // text gives the new value. A name 120 wide gets a background of 138.
    auto* name = ComponentOf<vask::widgets::UIWidget>(nameLabel);
    auto* back = ComponentOf<vask::widgets::UIWidget>(nameBg);
    if (name != nullptr && back != nullptr)
        back->set_width(name->get_width() + kNameBgPadding);
    Write(descLabel, goods != nullptr ? WayText(goods->Desc) : std::string());
}

// Only raises the event with this row's info; the wearing itself is left to the listeners of
// onWearWare.
void WearWareItemController::OnClickWareBtnHandler(GameObject*)
{
    if (wareInfo != nullptr)
        WareEvents::get_INS()->onWearWare->Trigger(this, GetWareInfoEventArgs::Create(wareInfo));
}

void WearWareItemController::OnClickGetWayBtnHandler(GameObject*)
{
    screenparts::PlayClick();
    if (wareInfo != nullptr)
        WareEvents::get_INS()->onOpendGetWay->Trigger(this, GetWareInfoEventArgs::Create(wareInfo));
}

// ---- WearWarePanelController

void WearWarePanelController::Start()
{
    Write(descLabel, L::kWearWareTitle, ZuvColor::YELLOW);
}

// Goods changes are followed only while the panel is enabled. OnDisable has to remove the same
// method on the same object, or each further enabling would add one more call.
void WearWarePanelController::OnEnable()
{
    SetOnClick(closeBtn, Click::Bind<&WearWarePanelController::OnClickCloseHandler>(this));
    package::PackageEvents::get_INS()->onGoodsChanged->Add(
        package::PackageEvents::E<vask::core::EventArgs*>::Handler::Bind<&WearWarePanelController::OnGoodsChangedHandler>(this));
}

void WearWarePanelController::OnDisable()
{
    package::PackageEvents::get_INS()->onGoodsChanged->Remove(
        package::PackageEvents::E<vask::core::EventArgs*>::Handler::Bind<&WearWarePanelController::OnGoodsChangedHandler>(this));
}

void WearWarePanelController::set_FighterWare(FighterWare* value)
{
    fighterWare = value;
    IsChanged = true;
}

// Bought or composed goods can change the candidates and their counts, so the list is built again.
// Several changes before the next Update cost one rebuild.
void WearWarePanelController::OnGoodsChangedHandler(PlainInfo*)
{
    IsChanged = true;
}

void WearWarePanelController::Update()
{
    // GetWareInfoList is not called before the slot has its WareModel; until then the flag stays
    // raised and the check repeats each frame.
    if (!IsChanged || fighterWare == nullptr || fighterWare->WareModel == nullptr)
        return;
    IsChanged = false;
    // The clip offset and the position are set back together, so that the visible window and the
    // content agree. This happens on each refresh, so a goods change also returns a scrolled list
    // to its start.
    if (auto* clip = ComponentOf<vask::widgets::UIPanel>(scrollView))
        clip->set_clipOffset(LudraEngine::Vector2(0, 0));
    if (scrollView != nullptr)
        scrollView->get_transform()->set_localPosition(LudraEngine::Vector3(0, 0, 0));
    FighterWare::Infos* infos = fighterWare->GetWareInfoList();
    if (wearWareItem == nullptr || wareGrid == nullptr)
        return;
    itemList = ZuvLudraUtil::GetShowGameObjectList(wearWareItem, infos->get_Count(), itemList, wareGrid, true);
    if (auto* layout = ComponentOf<vask::widgets::UIGrid>(wareGrid))
        layout->Reposition();
    for (int32_t i = 0; i < infos->get_Count() && i < itemList->get_Count(); ++i)
        if (auto* row = itemList->get_Item(i)->GetComponent<WearWareItemController>())
            row->set_WareInfo(infos->get_Item(i));
}

// Besides closing the view it fires the closing event, so that a root still listening puts both
// panels back in their closed state.
void WearWarePanelController::OnClickCloseHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::WEARWAREBOX_VIEW));
    FireClosedGetWay(this);
}

// ---- WearWareBoxPanelController

void WearWareBoxPanelController::Awake()
{
    wearWarePanelTP = ComponentOf<vask::widgets::TweenPosition>(wearWarePanel);
    wareGetWayPanelTP = ComponentOf<vask::widgets::TweenPosition>(wareGetWayPanel);
    wareGetWayPanelController = ComponentOf<WareGetWayPanelController>(wareGetWayPanel);
    wearWarePanelController = ComponentOf<WearWarePanelController>(wearWarePanel);
}

// WareEvents is shared and outlives this view, so what is added here must be taken off in
// OnDestroy; otherwise the events would keep calling a destroyed controller.
void WearWareBoxPanelController::Start()
{
    WareEvents* events = WareEvents::get_INS();
    events->onOpendGetWay->Add(WareEvents::E<GetWareInfoEventArgs*>::Handler::Bind<&WearWareBoxPanelController::OnOpendGetWayHandler>(this));
    events->onClosedGetWay->Add(WareEvents::E<vask::core::EventArgs*>::Handler::Bind<&WearWareBoxPanelController::OnClosedGetWayHandler>(this));
    if (wearWarePanelTP != nullptr)
        wearWarePanelTP->PlayReverse();
}

void WearWareBoxPanelController::OnDestroy()
{
    WareEvents* events = WareEvents::get_INS();
    events->onOpendGetWay->Remove(
        WareEvents::E<GetWareInfoEventArgs*>::Handler::Bind<&WearWareBoxPanelController::OnOpendGetWayHandler>(this));
    events->onClosedGetWay->Remove(
        WareEvents::E<vask::core::EventArgs*>::Handler::Bind<&WearWareBoxPanelController::OnClosedGetWayHandler>(this));
}

// A null slot is stored but not passed on, so the panels keep the one they had.
void WearWareBoxPanelController::set_FighterWare(FighterWare* value)
{
    fighterWare = value;
    if (value == nullptr)
        return;
    if (wearWarePanelController != nullptr)
        wearWarePanelController->set_FighterWare(value);
    // The get-way panel is prepared with the last candidate, before any row is clicked: of three
    // infos, index 2. An empty list or a slot without a WareModel leaves it unchanged.
    FighterWare::Infos* infos = value->WareModel != nullptr ? value->GetWareInfoList() : nullptr;
    if (wareGetWayPanelController != nullptr && infos != nullptr && infos->get_Count() > 0)
        wareGetWayPanelController->set_WareInfo(infos->get_Item(infos->get_Count() - 1));
}

// The info is set before the panel is shown, so its next Update draws the clicked ware. Both
// tweens then run forward, and an event without arguments still opens the panel with what it last
// held.
void WearWareBoxPanelController::OnOpendGetWayHandler(InfoEvent* info)
{
    GetWareInfoEventArgs* args = info != nullptr ? info->Args.Get() : nullptr;
    if (args != nullptr && wareGetWayPanelController != nullptr)
        wareGetWayPanelController->set_WareInfo(args->WareInfo);
    if (wearWarePanelTP != nullptr)
        wearWarePanelTP->PlayForward();
    if (wareGetWayPanelTP != nullptr)
        wareGetWayPanelTP->PlayForward();
    SetShown(wareGetWayPanel, true);
}

// The mirror of OnOpendGetWayHandler. The get-way tween is reset rather than played back, as the
// panel is hidden at once and must slide in from its start next time; only the wear panel visibly
// moves back.
void WearWareBoxPanelController::OnClosedGetWayHandler(PlainInfo*)
{
    if (wareGetWayPanelTP != nullptr)
        wareGetWayPanelTP->ResetToBeginning();
    SetShown(wareGetWayPanel, false);
    if (wearWarePanelTP != nullptr)
        wearWarePanelTP->PlayReverse();
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::WareGetWayItemController)
KELTO_DEFINE(vask::zuv::ware::WareGetWayPanelController)
KELTO_DEFINE(vask::zuv::ware::WearWareItemController)
KELTO_DEFINE(vask::zuv::ware::WearWarePanelController)
KELTO_DEFINE(vask::zuv::ware::WearWareBoxPanelController)
