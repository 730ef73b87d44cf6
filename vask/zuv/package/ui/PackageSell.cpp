/*
 * Runs the two halves of a bulk sale around one sale list, which both controllers fetch from
 * screenparts::SaleList() at each use. The box loads the selected goods on the first Update after
 * it is enabled, lets its buttons move a count, and on confirmation merges that count into the
 * list and triggers onBatchSellGoods. The pane listens for that event while enabled and redraws
 * itself wholly from the list; an icon click or an onRemoveSellGoods event takes an entry off. The
 * sell button turns the list into one request, and a successful reply empties it.
 */
#include "vask/zuv/package/ui/PackageSell.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/dto/GoodsSaleOrderDTO.h"
#include "vask/dto/GoodsSaleOrderListDTO.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackagesGoods.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/package/ui/PackageScreenParts.h"
#include "vask/zuv/package/ui/ZuvPackageScreensLiterals.h"

namespace vask::zuv::package
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::Qualitys;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetOnClick;
using LudraEngine::GameObject;
using Click = common::ClickHandler;
using screenparts::Colored;
using screenparts::ComponentOf;
using screenparts::Write;

// Step of the add-ten and sub-ten buttons; the bounds in both handlers are computed from it.
constexpr int32_t kStep = 10;
}  // namespace

void PackageSellPanelController::Start()
{
    // The two zero texts stand until the first Refresh. That rewrites this label whole, caption
    // included, so a change to the caption's make-up belongs in both places.
    Write(selectDescLabel,
          Colored(L::kPackageSaleCountCaption, ZuvColor::YELLOW) + Colored(L::kPackageSaleNothingYet, ZuvColor::WHITE),
          ZuvColor::WHITE);
    Write(totalSellDescLabel, L::kPackageSaleTotalCaption, ZuvColor::YELLOW);
    Write(totalPriceLabel, L::kPackageSaleNothingYet, ZuvColor::WHITE);
}

void PackageSellPanelController::OnEnable()
{
    Listen(true);
    SetOnClick(sellBtn, Click::Bind<&PackageSellPanelController::OnClickSellBtnHandler>(this));
    SetOnClick(cancelBtn, Click::Bind<&PackageSellPanelController::OnClickCancelBtnHandler>(this));
}

void PackageSellPanelController::OnDisable()
{
    Listen(false);
}

// Adds or removes the same pair of handlers, so OnEnable and OnDisable must stay paired: a second
// add without a removal would register them twice. Both handlers are bound afresh on each call, so
// a removal relies on equal binds matching.
void PackageSellPanelController::Listen(bool on)
{
    using Select = PackageEvents::E<SelectGoodsEventArgs*>::Handler;
    PackageEvents* events = PackageEvents::get_INS();
    auto* batch = Select::Bind<&PackageSellPanelController::OnBatchSellGoodsHandler>(this);
    auto* removed = Select::Bind<&PackageSellPanelController::OnRemoveSellGoodsHandler>(this);
    if (on)
    {
        events->onBatchSellGoods->Add(batch);
        events->onRemoveSellGoods->Add(removed);
        return;
    }
    events->onBatchSellGoods->Remove(batch);
    events->onRemoveSellGoods->Remove(removed);
}

void PackageSellPanelController::OnBatchSellGoodsHandler(SelectInfo*)
{
    Refresh();
}

// Rebuilds icons, count and total from the sale list, keeping no running sums, so each change to
// the list made here is followed by a call to it.
void PackageSellPanelController::Refresh()
{
    GoodsOwner::GoodsList* chosen = screenparts::SaleList()->GetSellGoodsList();
    const int32_t n = chosen->get_Count();
    if (iconItem != nullptr)
    {
        // The previous icon list goes back in and the result replaces it, so the field must not be
        // dropped between calls. The grid is laid out afterwards, once the number of icons fits
        // the list.
        iconItemList = ZuvLudraUtil::GetShowGameObjectList(iconItem, n, iconItemList, goodsSellGrid, false);
        if (auto* grid = ComponentOf<vask::widgets::UIGrid>(goodsSellGrid))
            grid->Reposition();
    }
    int64_t total = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        Goods* entry = chosen->get_Item(i);
        // Widened before the multiplication: 100000 pieces at 30000 each make 3000000000, which a
        // 32-bit product could not hold. This also stands before the icon check, so the total
        // covers the entry even when there are no icons.
        total += int64_t{entry->Number} * entry->GetModel()->SellPrice;
        if (iconItemList == nullptr)
            continue;
        GameObject* item = iconItemList->get_Item(i);
        SetOnClick(item, Click::Bind<&PackageSellPanelController::OnClickIconItemHandler>(this));
        if (PackageIconController* icon = screenparts::IconOf(item))
        {
            icon->ResetTipIcon();
            icon->ShowSub(true);
            icon->SetIcon(entry->ItemID, 1.0f);
            icon->SetNum(System::Int32::ToString(entry->Number), ZuvColor::WHITE);
        }
    }
    // n counts entries, not pieces: 5 of one item and 3 of another show as 2.
    Write(selectDescLabel,
          Colored(L::kPackageSaleCountCaption, ZuvColor::YELLOW) + Colored(std::to_string(n), ZuvColor::WHITE),
          ZuvColor::WHITE);
    Write(totalPriceLabel, std::to_string(total), ZuvColor::WHITE);
}

void PackageSellPanelController::OnClickIconItemHandler(GameObject* obj)
{
    PackageIconController* icon = Kelto::NotNull(screenparts::IconOf(obj));
    // Read before the event goes out, because this pane's own listener may refresh and give the
    // icon another item.
    const int32_t id = icon->get_ItemID();
    PackageEvents::get_INS()->onRemoveSellGoods->Trigger(this, SelectGoodsEventArgs::Create(id));
    // When the listener has already removed the entry during the trigger, HasGoods makes this
    // second call do nothing.
    RemoveGoodsByItemID(id);
}

void PackageSellPanelController::OnRemoveSellGoodsHandler(SelectInfo* info)
{
    RemoveGoodsByItemID(Kelto::NotNull(Kelto::NotNull(info)->Args)->ItemID);
}

void PackageSellPanelController::RemoveGoodsByItemID(int32_t itemID)
{
    SellGoodsOwner* sale = screenparts::SaleList();
    // An id not on the list ends here without a redraw, which lets the click and the event both
    // ask for the same removal.
    if (!sale->HasGoods(itemID))
        return;
    sale->RemoveGoods(itemID);
    Refresh();
}

// Copies each entry's item id and number into an order and sends them together. The sale list
// itself is left as it is, so a refused sale keeps the player's choice.
void PackageSellPanelController::OnClickSellBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_SOLD());
    GoodsOwner::GoodsList* chosen = screenparts::SaleList()->GetSellGoodsList();
    auto* orders = Kelto::New<dto::GoodsSaleOrderListDTO>();
    orders->set_saleOrderList(Kelto::New<System::Collections::Generic::List<dto::GoodsSaleOrderDTO*>>());
    for (int32_t i = 0; i < chosen->get_Count(); ++i)
    {
        auto* order = Kelto::New<dto::GoodsSaleOrderDTO>();
        order->set_goodsID(chosen->get_Item(i)->ItemID);
        order->set_saleNumber(chosen->get_Item(i)->Number);
        orders->get_saleOrderList()->Add(order);
    }
    Kelto::NotNull(Zuv::GetService<server::PackagesService>())
        ->BulkSaleGoods(orders, server::ResponseCallback::Bind<&PackageSellPanelController::BulkSaleGoodsSuccessCallback>(this));
}

void PackageSellPanelController::BulkSaleGoodsSuccessCallback(basal::ZuvResponse* response)
{
    // The callback is bound for the reply as such, so an absent or failed one has to be turned
    // away here before the list is emptied.
    if (response == nullptr || !response->get_Succeed())
        return;
    screenparts::SaleList()->RemoveAllGoods();
    Refresh();
    if (auto* panel = ComponentOf<vask::widgets::UIPanel>(scrollView))
    {
        // Clip offset and position go back to zero together; resetting one alone would leave the
        // view shifted against its clipping.
        panel->set_clipOffset(LudraEngine::Vector2(0, 0));
        scrollView->get_transform()->set_localPosition(LudraEngine::Vector3(0, 0, 0));
    }
}

void PackageSellPanelController::OnClickCancelBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    // Only announces the cancel; neither the list nor the pane is changed in this method.
    PackageEvents::get_INS()->onCancelSell->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

void PackageSellPanelController::ResetSellGoods()
{
    SellGoodsOwner* sale = screenparts::SaleList();
    GoodsOwner* inventory = screenparts::Inventory();
    GoodsOwner::GoodsList* chosen = sale->GetSellGoodsList();
    for (int32_t i = 0; i < chosen->get_Count(); ++i)
    {
        const int32_t id = chosen->get_Item(i)->ItemID;
        // The held count is assigned, not added back: with 10 in the inventory the number becomes
        // 10, however many were chosen.
        sale->GetGoodsByID(id)->Number = inventory->GetGoodsNum(int64_t{id});
    }
    // Emptied only after the loop, which takes its ids from this list.
    sale->RemoveAllGoods();
    Refresh();
}

void BatchSellPanelController::Start()
{
    Write(priceDescLabel, L::kPackageOnePriceCaption, ZuvColor::BLUE);
    Write(totalDescLabel, L::kPackageBoxTotalCaption, ZuvColor::YELLOW);
    nameBgUIW = ComponentOf<vask::widgets::UIWidget>(nameBg);
    nameLabelUIW = ComponentOf<vask::widgets::UIWidget>(nameLabel);
}

void BatchSellPanelController::OnEnable()
{
    // Makes the next Update load the selection again, so each time the box is enabled it starts
    // from the current goods and a count of 1.
    isChanged = true;
    SetOnClick(closeBtn, Click::Bind<&BatchSellPanelController::OnClickCloseBtnHandler>(this));
    SetOnClick(sureBtn, Click::Bind<&BatchSellPanelController::OnClickSureBtnHandler>(this));
    SetOnClick(addTenBtn, Click::Bind<&BatchSellPanelController::OnClickAddTenBtnhandler>(this));
    SetOnClick(subTenBtn, Click::Bind<&BatchSellPanelController::OnClickSubTenBtnHandler>(this));
    SetOnClick(subBtn, Click::Bind<&BatchSellPanelController::OnClickSubBtnHandler>(this));
    SetOnClick(addBtn, Click::Bind<&BatchSellPanelController::OnClickAddBtnHandler>(this));
    SetOnClick(maxBtn, Click::Bind<&BatchSellPanelController::OnClickMaxBtnHandler>(this));
}

void BatchSellPanelController::Update()
{
    if (!isChanged)
        return;
    // Cleared before the id check, so without a selection the load is not retried every frame. The
    // id is kept in itemID, and later selection changes do not reach the box until the flag is set
    // again.
    isChanged = false;
    itemID = screenparts::Selection()->SelectItemID;
    if (itemID <= 0)
        return;
    GoodsModel* model = screenparts::Model(itemID);
    const int32_t own = screenparts::SaleList()->GetGoodsNum(int64_t{itemID});
    Write(nameLabel, screenparts::OrEmpty(model->Name), Qualitys::GetZuvColor(model->GetQuality()));
    // Measured after the name is written, so that the width is taken with the new text in place.
    if (nameBgUIW != nullptr && nameLabelUIW != nullptr)
        nameBgUIW->set_width(nameLabelUIW->get_width() + kNameBgPadding);
    Write(ownLabel, screenparts::HeldLine(own), ZuvColor::WHITE);
    if (PackageIconController* icon = screenparts::IconOf(iconItem))
        icon->SetIcon(itemID, 1.0f);
    // minNum is the count currently chosen, not a lower bound; maxNum is the upper one. With own
    // at 0 this gives 1 over 0, which the confirm handler reduces to 0.
    minNum = 1;
    maxNum = own;
    price = model->SellPrice;
    Write(priceLabel, System::Int32::ToString(price), ZuvColor::BLUE);
    SetNumAndPrice();
}

void BatchSellPanelController::SetNumAndPrice()
{
    Write(numLabel, screenparts::CountOf(minNum, maxNum), ZuvColor::WHITE);
    // Multiplied in 64 bits, as in the pane's total, since both factors are 32-bit.
    Write(totalPriceLabel, std::to_string(int64_t{minNum} * price), ZuvColor::YELLOW);
}

// Stores the count as given, without clamping; each button handler must pass a value already
// brought within its bounds.
void BatchSellPanelController::Choose(int32_t count)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    minNum = count;
    SetNumAndPrice();
}

void BatchSellPanelController::OnClickMaxBtnHandler(GameObject*)
{
    Choose(maxNum);
}

void BatchSellPanelController::OnClickAddBtnHandler(GameObject*)
{
    Choose(minNum < maxNum ? minNum + 1 : maxNum);
}

void BatchSellPanelController::OnClickSubBtnHandler(GameObject*)
{
    Choose(minNum >= 2 ? minNum - 1 : 1);
}

void BatchSellPanelController::OnClickAddTenBtnhandler(GameObject*)
{
    // Stops at the maximum instead of passing it: with 25 available the count goes 1, 11, 21, 25.
    Choose(minNum < maxNum && minNum + kStep < maxNum ? minNum + kStep : maxNum);
}

void BatchSellPanelController::OnClickSubTenBtnHandler(GameObject*)
{
    // Falls back to 1 below the bound of 12: 12 gives 2, while 11 and 5 both give 1.
    Choose(minNum >= kStep + 2 ? minNum - kStep : 1);
}

void BatchSellPanelController::OnClickSureBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    // Never more than the working copy still has, nor nothing at all.
    const int32_t count = minNum < maxNum ? minNum : maxNum;
    // Nothing selected or nothing left simply closes the box, with the list untouched and no event
    // sent.
    if (itemID <= 0 || count <= 0)
        return CloseView();
    SellGoodsOwner* sale = screenparts::SaleList();
    Goods* before = sale->GetGoods(itemID);
    // Has to be read before RemoveGoods takes the old entry off. The new entry then carries the
    // sum, so the item stays a single entry: 5 listed and 3 chosen give 8.
    const int32_t already = before != nullptr ? before->Number : 0;
    sale->RemoveGoods(itemID);
    auto* chosen = Kelto::New<Goods>();
    chosen->ItemID = itemID;
    chosen->ID = itemID;
    chosen->Number = already + count;
    sale->SetSellGoods(chosen);
    // Sent after the list is updated, because the pane's handler ignores the arguments and redraws
    // from the list.
    PackageEvents::get_INS()->onBatchSellGoods->Trigger(this, SelectGoodsEventArgs::Create(itemID));
    CloseView();
}

void BatchSellPanelController::CloseView()
{
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::BATCH_SELL_VIEW));
}

void BatchSellPanelController::OnClickCloseBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    CloseView();
}
}  // namespace vask::zuv::package

KELTO_DEFINE(vask::zuv::package::PackageSellPanelController)
KELTO_DEFINE(vask::zuv::package::BatchSellPanelController)
