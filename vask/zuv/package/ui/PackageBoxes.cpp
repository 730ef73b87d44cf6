/*
 * Runs the use box and the compose box for the goods selected in the package. Opening a box only
 * raises a flag; the next Update clears it, reads the shared selection and redraws the whole box.
 * That draw also records the item id which the buttons later send, so a request concerns the goods
 * on display even if the selection has moved since. Requests go to PackagesService and end in a
 * callback, which does nothing on a null or failed reply and so leaves the box open.
 */
#include "vask/zuv/package/ui/PackageBoxes.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/dto/GoodsCompositeOrderDTO.h"
#include "vask/dto/GoodsCompositeOrderListDTO.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackageEvents.h"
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
using screenparts::ComponentOf;
using screenparts::OrEmpty;
using screenparts::Write;

void Close(const char* key)
{
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(key));
}

// Accepts null, because the grids come from component lookups in Start that may find nothing.
void Reposition(vask::widgets::UIGrid* grid)
{
    if (grid != nullptr)
        grid->Reposition();
}

// The count held of a cost's item against what it expects, RED when short.
void DrawCost(GameObject* item, basal::domain::DemandResult* cost)
{
    PackageIconController* icon = screenparts::IconOf(item);
    if (icon == nullptr)
        return;
    const int32_t held = screenparts::Inventory()->GetGoodsNum(int64_t{cost->GetItemID()});
    // Only a count below the need is short: 3 held against 5 is RED, while 5 against 5 is already
    // GREEN.
    const int32_t need = cost->GetExpectValue();
    icon->SetNum(Kelto::Str(screenparts::CountOf(held, need)), held < need ? ZuvColor::RED : ZuvColor::GREEN);
}
}  // namespace

void PropUsedPanelController::Start()
{
    SetOnClick(closeBtn, Click::Bind<&PropUsedPanelController::OnClickCloseBtnHandler>(this));
    SetOnClick(sureBtn, Click::Bind<&PropUsedPanelController::OnClickSureBtnHandler>(this));
    SetOnClick(subBtn, Click::Bind<&PropUsedPanelController::OnClickSubBtnHandler>(this));
    SetOnClick(addBtn, Click::Bind<&PropUsedPanelController::OnClickAddBtnHandler>(this));
    SetOnClick(maxBtn, Click::Bind<&PropUsedPanelController::OnClickMaxBtnHandler>(this));
}

// Redraws once for each time the flag is raised, not every frame. A redraw also puts the chosen
// count back to 1, so raising isChange while the player is picking a number discards the pick.
void PropUsedPanelController::Update()
{
    if (!isChange)
        return;
    // Cleared before the selection is tested, so with nothing selected the box keeps its old
    // content until the flag is raised again.
    isChange = false;
    const int32_t id = screenparts::Selection()->SelectItemID;
    if (id <= 0)
        return;
    // From here on the buttons and the reply work with this id and not with the live selection.
    usedItemID = id;
    GoodsModel* model = screenparts::Model(id);
    if (PackageIconController* icon = screenparts::IconOf(iconItem))
        icon->SetIcon(id, 1.0f);
    // A snapshot: the add and max buttons are limited by this number until the next redraw, even
    // if the inventory changes meanwhile. It must be set before DrawCount, which prints it beside
    // selectNum.
    ownNum = screenparts::Inventory()->GetGoodsNum(int64_t{id});
    selectNum = 1;
    Write(nameLabel, OrEmpty(model->Name), Qualitys::GetZuvColor(model->GetQuality()));
    Write(ownNumLabel, screenparts::HeldLine(ownNum), ZuvColor::WHITE);
    Write(descLabel, OrEmpty(model->UsedDesc), ZuvColor::WHITE);
    DrawCount();
}

void PropUsedPanelController::DrawCount()
{
    Write(numLabel, screenparts::CountOf(selectNum, ownNum), ZuvColor::WHITE);
}

void PropUsedPanelController::OnClickMaxBtnHandler(GameObject*)
{
    selectNum = ownNum;
    DrawCount();
}

void PropUsedPanelController::OnClickAddBtnHandler(GameObject*)
{
    // With 3 owned, the count goes 1, 2, 3 and further taps change nothing.
    if (selectNum >= ownNum)
        return;
    selectNum = selectNum + 1;
    DrawCount();
}

void PropUsedPanelController::OnClickSubBtnHandler(GameObject*)
{
    if (selectNum <= 0)
        return;
    selectNum = selectNum - 1;
    DrawCount();
}

// Sends the id and count as drawn. The id is 0 or less only while no goods have been drawn yet,
// and then nothing is sent.
void PropUsedPanelController::OnClickSureBtnHandler(GameObject*)
{
    if (usedItemID <= 0)
        return;
    Kelto::NotNull(Zuv::GetService<server::PackagesService>())
        ->UseGoods(int64_t{usedItemID}, selectNum, kUseActionID,
                   server::ResponseCallback::Bind<&PropUsedPanelController::UsedSuccessCallback>(this));
}

// On success the box closes first, then listeners are told, and last the awards are shown, so the
// award pop-up comes after the box is gone. A failed reply keeps the box and the chosen count as
// they were.
void PropUsedPanelController::UsedSuccessCallback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    Close(ViewKeys::PROP_UESD_VIEW);
    // Raised before the goods type is tested, so listeners hear of every successful use and not
    // just of opened boxes.
    PackageEvents::get_INS()->onUsedGoodsSuccess->Trigger(this, Kelto::New<vask::core::EventArgs>());
    // The goods the box was drawn for: the reply's alterations may have moved
    // the inventory's selection to another goods by now.
    if (screenparts::Model(usedItemID)->GetGoodsType() != GoodsType::BOX)
        return;
    // Null when there is nothing to show; the use has still succeeded and been announced by this
    // point.
    basal::domain::AwardList* awards = screenparts::Selection()->UsedGoodsAward;
    if (awards == nullptr)
        return;
    mission::MissionUtil::ShowGoodsReward(Kelto::New<basal::domain::AwardPack>(awards->GetAwardList()));
}

void PropUsedPanelController::OnClickCloseBtnHandler(GameObject*)
{
    Close(ViewKeys::PROP_UESD_VIEW);
    // Makes the next Update redraw, which returns the count to 1 instead of keeping the one left
    // at closing.
    isChange = true;
}

void CompoundPanelController::Start()
{
    // Raised again here so that a draw follows once the grids, icon and label below have been
    // looked up.
    IsChanged = true;
    AddHandler();
    Write(costDescLabel, L::kPackageGoldCostCaption, ZuvColor::YELLOW);
    canCompoundIconUIG = ComponentOf<vask::widgets::UIGrid>(canCompoundIconGrid);
    lineUIG = ComponentOf<vask::widgets::UIGrid>(lineGrid);
    compoundIconUIG = ComponentOf<vask::widgets::UIGrid>(compoundIconGrid);
    equipIconController = screenparts::IconOf(equipIcon);
    nameLabelUIL = ComponentOf<vask::widgets::UILabel>(nameLabel);
    nameLabelBgUIS = ComponentOf<vask::widgets::UISprite>(nameLabelBg);
}

void CompoundPanelController::AddHandler()
{
    SetOnClick(closeBtn, Click::Bind<&CompoundPanelController::OnClickCloseBtnHandler>(this));
    SetOnClick(compoundBtn, Click::Bind<&CompoundPanelController::OnClickCompoundBtnHandler>(this));
}

// Draws in three stages: the icons of all targets with lines between them, then the first target
// with its gold cost, then that target's goods costs. A stage that lacks its data or its template
// object is skipped or ends the draw, and what was drawn before it stays.
void CompoundPanelController::Update()
{
    if (!IsChanged)
        return;
    IsChanged = false;
    selectItemID = screenparts::Selection()->SelectItemID;
    if (selectItemID <= 0)
        return;
    GoodsModel* model = screenparts::Model(selectItemID);
    GoodsModel::Models* targets = model->GetCompositeModels();
    const int32_t count = targets->get_Count();
    if (canCompoundIcon != nullptr)
    {
        // The list of the previous draw is handed in and replaced by the result, so the field must
        // not be reset between draws.
        canCompoundIconList =
            ZuvLudraUtil::GetShowGameObjectList(canCompoundIcon, count, canCompoundIconList, canCompoundIconGrid, false);
        Reposition(canCompoundIconUIG);
        for (int32_t i = 0; i < count; ++i)
            if (PackageIconController* icon = screenparts::IconOf(canCompoundIconList->get_Item(i)))
                icon->SetIcon(targets->get_Item(i)->get_ItemID(), 0.7f);
    }
    if (line != nullptr)
    {
        // Lines stand between icons: 3 targets need 2 lines. With 1 target or none the count is 0,
        // which also keeps it from becoming -1.
        lineGridList = ZuvLudraUtil::GetShowGameObjectList(line, count > 1 ? count - 1 : 0, lineGridList, lineGrid, false);
        Reposition(lineUIG);
    }
    // The cast gives null when there is no first target or when it is not a GoodsModel. The id is
    // cleared before that test, so the button cannot send the target of goods drawn earlier.
    auto* target = dynamic_cast<GoodsModel*>(model->GetFirstCompositeModel());
    CompoundGoodsID = 0;
    if (target == nullptr)
        return;
    CompoundGoodsID = target->ItemID;
    if (equipIconController != nullptr)
        equipIconController->SetIcon(target->ItemID, 1.0f);
    Write(nameLabel, OrEmpty(target->Name), Qualitys::GetZuvColor(target->GetQuality()));
    // Comes after the name is written so that the width belongs to the new text: a label 120 wide
    // gives a background of 135.
    if (nameLabelBgUIS != nullptr && nameLabelUIL != nullptr)
        nameLabelBgUIS->set_width(nameLabelUIL->get_width() + kNameBgPadding);
    Write(costLabel, System::Int32::ToString(target->GetCompositeGoldCostNum()), ZuvColor::WHITE);
    GoodsModel::Demands* costs = target->GetCompositedGoodsCosts();
    if (costs == nullptr || compoundIcon == nullptr)
        return;
    const int32_t n = costs->get_Count();
    compoundIconList = ZuvLudraUtil::GetShowGameObjectList(compoundIcon, n, compoundIconList, compoundIconGrid, false);
    if (compoundIconUIG != nullptr)
    {
        // Set before Reposition so that the layout uses it; all n costs then fit on one line.
        compoundIconUIG->maxPerLine = n;
        compoundIconUIG->Reposition();
    }
    for (int32_t i = 0; i < n; ++i)
    {
        GameObject* item = compoundIconList->get_Item(i);
        if (PackageIconController* icon = screenparts::IconOf(item))
            icon->SetIcon(costs->get_Item(i)->GetItemID(), 0.7f);
        DrawCost(item, costs->get_Item(i));
    }
}

// Sends an order for one piece of the recorded target. The service takes a list, so the single
// order is wrapped in one, and the inner list has to be set before Add can reach it.
void CompoundPanelController::OnClickCompoundBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    // A first target that is no goods row has nothing to compose.
    if (CompoundGoodsID <= 0)
        return;
    auto* order = Kelto::New<dto::GoodsCompositeOrderDTO>();
    order->set_goodsID(CompoundGoodsID);
    order->set_compositeNumber(1);
    auto* orders = Kelto::New<dto::GoodsCompositeOrderListDTO>();
    orders->set_goodsList(Kelto::New<System::Collections::Generic::List<dto::GoodsCompositeOrderDTO*>>());
    orders->get_goodsList()->Add(order);
    Kelto::NotNull(Zuv::GetService<server::PackagesService>())
        ->Composite(orders, server::ResponseCallback::Bind<&CompoundPanelController::CompositeSuccessCallBack>(this));
}

void CompoundPanelController::CompositeSuccessCallBack(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    PlaySound(main::ZuvAudioName::PACKAGE_COMPOSE());
    // CheckSatisfy has a side effect as well as a result: it redraws the first cost, so a box that
    // stays open shows the count left after this composition.
    if (!CheckSatisfy())
        Close(ViewKeys::COMPOUND_VIEW);
    screenparts::Tip(this, L::kPackageComposedTip);
}

// Resolves the target again from the id recorded at the last draw. It reads the inventory, so the
// reply must already have been applied there: if the cost is 5 and 12 were held, 7 remain and the
// result is true; a second composition leaves 2 and gives false.
bool CompoundPanelController::CheckSatisfy()
{
    if (selectItemID <= 0)
        return false;
    auto* target = dynamic_cast<GoodsModel*>(screenparts::Model(selectItemID)->GetFirstCompositeModel());
    GoodsModel::Demands* costs = target != nullptr ? target->GetCompositedGoodsCosts() : nullptr;
    if (costs == nullptr || costs->get_Count() == 0)
        return false;
    basal::domain::DemandResult* first = costs->get_Item(0);
    // Item 0 shows cost 0, because Update fills the icons in the order of the costs.
    if (compoundIconList != nullptr && compoundIconList->get_Count() > 0)
        DrawCost(compoundIconList->get_Item(0), first);
    return screenparts::Inventory()->GetGoodsNum(int64_t{first->GetItemID()}) >= first->GetExpectValue();
}

void CompoundPanelController::OnClickCloseBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    Close(ViewKeys::COMPOUND_VIEW);
}
}  // namespace vask::zuv::package

KELTO_DEFINE(vask::zuv::package::PropUsedPanelController)
KELTO_DEFINE(vask::zuv::package::CompoundPanelController)
