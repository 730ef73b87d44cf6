/*
 * Draws the selected goods into three panes and opens the use, compose or details view from their
 * buttons. None of the panes stores the goods it shows: once IsChanged is up, Update reads
 * SelectItemID from the shared selection, looks up the model and rewrites labels, icon and buttons
 * from it. The flag goes up through the package events the prop and chip-and-soul panes subscribe
 * to, or from outside. ResetData blanks what Update wrote but spares the price caption, which is
 * written once in Start.
 */
#include "vask/zuv/package/ui/GoodsPanes.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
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
using basal::domain::Qualitys;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using LudraEngine::GameObject;
using Click = common::ClickHandler;
using Plain = PackageEvents::E<vask::core::EventArgs*>::Handler;
using screenparts::OrEmpty;
using screenparts::Write;

// A pane's click: the sound, then the view only while a goods is selected.
void OpenForSelection(const char* key)
{
    // The sound comes before the selection check, so a click with nothing selected is still heard
    // but opens no view.
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    if (screenparts::Selection()->HasSelectGoods())
        Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(key), nullptr);
}

// Blanks the labels by writing an empty string; the objects themselves stay shown, so the next
// Write is enough to bring a label back.
void ClearLabels(std::initializer_list<GameObject*> labels)
{
    for (GameObject* label : labels)
        Write(label, Kelto::Str(""), ZuvColor::WHITE);
}

// The labels the three panes share: name, held count and price.
void DrawHeader(GameObject* icon, GameObject* name, GameObject* count, GameObject* price, int32_t id, GoodsModel* model)
{
    // ResetData hides the icon, so it has to be shown again before it is drawn.
    SetShown(icon, true);
    // An object without an icon controller skips the picture only; the three labels are still
    // written.
    if (PackageIconController* shown = screenparts::IconOf(icon))
        shown->SetIcon(id, 1.0f);
    // The name takes the colour of the goods' quality, while the count and the price have fixed
    // colours.
    Write(name, OrEmpty(model->Name), Qualitys::GetZuvColor(model->GetQuality()));
    Write(count, screenparts::HeldLine(screenparts::Inventory()->GetGoodsNum(int64_t{id})), ZuvColor::WHITE);
    Write(price, System::Int32::ToString(model->SellPrice), ZuvColor::YELLOW);
}
}  // namespace

void PropPanelController::Start()
{
    SetOnClick(useBtn, Click::Bind<&PropPanelController::OnClickUseBtnHandler>(this));
    SetOnClick(descBtn, Click::Bind<&PropPanelController::OnClickDescBtnHandler>(this));
    SetOnClick(compoundBtn, Click::Bind<&PropPanelController::OnClickCompoundBtnHandler>(this));
    // Subscribed from Start until OnDestroy rather than by enabling, so a use that succeeds while
    // the pane is disabled still raises IsChanged and is drawn by a later Update.
    PackageEvents::get_INS()->onUsedGoodsSuccess->Add(Plain::Bind<&PropPanelController::OnUsedGoodsSuccessHandler>(this));
    Write(sellDescLabel, L::kPackagePriceCaption, ZuvColor::YELLOW);
}

void PropPanelController::OnEnable()
{
    // Enabling hides the buttons without raising IsChanged; they come back when an Update finds
    // the flag raised and a goods selected.
    ResetBtn();
}

void PropPanelController::OnDestroy()
{
    // Remove is given a handler bound to the same method and object as the one Start added; change
    // the two together.
    PackageEvents::get_INS()->onUsedGoodsSuccess->Remove(Plain::Bind<&PropPanelController::OnUsedGoodsSuccessHandler>(this));
}

void PropPanelController::ResetBtn()
{
    SetShown(useBtn, false);
    SetShown(compoundBtn, false);
    SetShown(descBtn, false);
}

void PropPanelController::ResetData()
{
    SetShown(iconItem, false);
    ClearLabels({nameLabel, numLabel, priceLabel, attributeLabel, descLabel});
    ResetBtn();
}

void PropPanelController::Update()
{
    if (!IsChanged)
        return;
    // Lowered before the id is checked, so a raise with nothing selected is used up, and a later
    // selection needs a raise of its own.
    IsChanged = false;
    // Hidden ahead of the early return below, so with no goods selected no button is left to
    // click. The labels and icon keep their last content until ResetData.
    ResetBtn();
    PackagesGoods* selection = screenparts::Selection();
    const int32_t id = selection->SelectItemID;
    if (id <= 0)
        return;
    GoodsModel* model = screenparts::Model(id);
    DrawHeader(iconItem, nameLabel, numLabel, priceLabel, id, model);
    Write(attributeLabel, OrEmpty(model->Desc), ZuvColor::WHITE);
    Write(descLabel, OrEmpty(model->UsedDesc), ZuvColor::LIGHT_GOLD);
    const bool usable = model->IsUsable();
    const bool composable = model->CanComposite();
    const bool details = selection->HasDetails();
    SetShown(useBtn, usable);
    SetShown(compoundBtn, composable);
    SetShown(descBtn, details);
    // The details button moves right only when it shares the row. With use and details on offer,
    // use stands at x -98 and details at 94; a button on its own stands at 0.
    screenparts::MoveTo(descBtn, details && (usable || composable) ? kRightX : 0, kButtonsY);
    screenparts::MoveTo(useBtn, usable && details ? kLeftX : 0, kButtonsY);
    screenparts::MoveTo(compoundBtn, composable && details ? kLeftX : 0, kButtonsY);
}

void PropPanelController::OnClickUseBtnHandler(GameObject*)
{
    OpenForSelection(ViewKeys::PROP_UESD_VIEW);
}

void PropPanelController::OnClickCompoundBtnHandler(GameObject*)
{
    OpenForSelection(ViewKeys::COMPOUND_VIEW);
}

void PropPanelController::OnClickDescBtnHandler(GameObject*)
{
    OpenForSelection(ViewKeys::DETAILS_VIEW);
}

void EquipPanelController::Start()
{
    SetOnClick(descBtn, Click::Bind<&EquipPanelController::OnDescBtnClickHandler>(this));
    Write(sellDescLabel, L::kPackagePriceCaption, ZuvColor::YELLOW);
    iconItemController = screenparts::IconOf(iconItem);
}

void EquipPanelController::ResetData()
{
    SetShown(iconItem, false);
    // Leaves the details button alone; its visibility is decided in Update from HasDetails.
    ClearLabels({nameLabel, numLabel, priceLabel, attributeLabel, descLabel});
}

void EquipPanelController::Update()
{
    if (!IsChanged)
        return;
    IsChanged = false;
    PackagesGoods* selection = screenparts::Selection();
    const int32_t id = selection->SelectItemID;
    // Without a selection the pane keeps what it last drew, the details button included.
    if (id <= 0)
        return;
    GoodsModel* model = screenparts::Model(id);
    DrawHeader(iconItem, nameLabel, numLabel, priceLabel, id, model);
    Write(attributeLabel, OrEmpty(model->Desc), ZuvColor::WHITE);
    Write(descLabel, OrEmpty(model->UsedDesc), ZuvColor::LIGHT_GOLD);
    SetShown(descBtn, selection->HasDetails());
}

void EquipPanelController::OnDescBtnClickHandler(GameObject*)
{
    OpenForSelection(ViewKeys::DETAILS_VIEW);
}

void ChipAndSoulPanelController::Start()
{
    Write(sellDescLabel, L::kPackagePriceCaption, ZuvColor::YELLOW);
    iconController = screenparts::IconOf(iconItem);
}

void ChipAndSoulPanelController::OnEnable()
{
    SetOnClick(compoundBtn, Click::Bind<&ChipAndSoulPanelController::OnClickCompoundBtnHandler>(this));
    SetOnClick(descBtn, Click::Bind<&ChipAndSoulPanelController::OnClickDescBtnHandler>(this));
    // Paired with OnDisable, so goods changes are heard only while the pane is enabled. Adding
    // this in Start instead would break the pairing: after the first disable the pane would no
    // longer hear them.
    PackageEvents::get_INS()->onGoodsChanged->Add(Plain::Bind<&ChipAndSoulPanelController::OnGoodsChangedHandler>(this));
}

void ChipAndSoulPanelController::OnDisable()
{
    PackageEvents::get_INS()->onGoodsChanged->Remove(Plain::Bind<&ChipAndSoulPanelController::OnGoodsChangedHandler>(this));
}

void ChipAndSoulPanelController::ResetData()
{
    SetShown(iconItem, false);
    ClearLabels({nameLabel, numLabel, priceLabel, costChipLabel, descLabel});
}

void ChipAndSoulPanelController::Update()
{
    if (!IsChanged)
        return;
    IsChanged = false;
    PackagesGoods* selection = screenparts::Selection();
    const int32_t id = selection->SelectItemID;
    if (id <= 0)
        return;
    GoodsModel* model = screenparts::Model(id);
    DrawHeader(iconItem, nameLabel, numLabel, priceLabel, id, model);
    Write(descLabel, OrEmpty(model->Desc), ZuvColor::WHITE);
    // A target that is no goods (a fighter, say) leaves the cost line as it was.
    basal::domain::ItemModel* target = model->GetFirstCompositeModel();
    // The cast also yields null for a null target, so a goods that composes into nothing skips the
    // cost line too.
    if (auto* goods = dynamic_cast<GoodsModel*>(target))
    {
        // The need comes from the target's first cost, while the held count is that of the
        // selected goods itself. No cost counts as a need of 0.
        basal::domain::DemandResult* cost = goods->GetFirstCompositedGoodsCost();
        const int32_t need = cost != nullptr ? cost->GetExpectValue() : 0;
        const int32_t held = screenparts::Inventory()->GetGoodsNum(int64_t{id});
        // Red when too few are held, and also when none are, whatever the need. Held 3 of 10 is
        // red, 10 of 10 is green, and 0 of 0 is red through the second test.
        const ZuvColor shown = held < need || held < 1 ? ZuvColor::RED : ZuvColor::GREEN;
        // Each piece carries its own colour, so only the held count turns red or green; the
        // caption, separator and need stay white.
        Write(costChipLabel,
              screenparts::Colored(L::kPackageChipCostCaption, ZuvColor::WHITE) + screenparts::Colored(std::to_string(held), shown) +
                  screenparts::Colored(L::kPackageCountSeparator, ZuvColor::WHITE) +
                  screenparts::Colored(std::to_string(need), ZuvColor::WHITE),
              ZuvColor::WHITE);
    }
    // Soul stones never get the compose button here, even when the model can be composed; their
    // cost line above is still drawn if the target is a goods.
    const bool composable = model->CanComposite() && model->GetGoodsType() != GoodsType::SOUL_STONE;
    SetShown(compoundBtn, composable);
    SetShown(descBtn, selection->HasDetails());
    // Only the details button is moved: right of the compose button when that is shown, to the
    // middle otherwise. The compose button keeps the position it already has.
    screenparts::MoveTo(descBtn, composable ? PropPanelController::kRightX : 0, PropPanelController::kButtonsY);
}

void ChipAndSoulPanelController::OnClickCompoundBtnHandler(GameObject*)
{
    OpenForSelection(ViewKeys::COMPOUND_VIEW);
}

void ChipAndSoulPanelController::OnClickDescBtnHandler(GameObject*)
{
    OpenForSelection(ViewKeys::DETAILS_VIEW);
}
}  // namespace vask::zuv::package

KELTO_DEFINE(vask::zuv::package::PropPanelController)
KELTO_DEFINE(vask::zuv::package::EquipPanelController)
KELTO_DEFINE(vask::zuv::package::ChipAndSoulPanelController)
