/*
 * Fills the lost-battle screen from the tip rows of BattleResultOwner and turns a click on a tip
 * into a way to another view. Start gives each row an item, and the item keeps its row in model
 * for later. A mouse click and the guide's event both end in OnClickHandler, so the two follow the
 * same checks. UpdateByData of the screen sets the headline sprite and is independent of the tip
 * list.
 */
#include "vask/zuv/battlestage/BattleDefeatScreen.h"

#include <string>

#include "Runtime/Kelto/System/Number.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/battle/BattleResultOwner.h"
#include "vask/zuv/battlestage/battle/BattleResult.h"
#include "vask/zuv/battlestage/FailTipTabs.h"
#include "vask/zuv/battlestage/ScreenParts.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"

namespace vask::zuv::battlestage
{
namespace
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using Click = vask::widgets::UIEventListener::VoidDelegate;
using GuideEvent = MainEvents::E<GuideOperateArgs*>;
}  // namespace

void BattleResultFailUIController::Start()
{
    tipsItemList = Kelto::New<ObjectList>();
    auto* results = basal::domain::DomainUtil::GD<battle::BattleResultOwner>();
    battle::BattleResultOwner::Tips* tips = results != nullptr ? results->get_TipsList() : nullptr;
    // A missing owner, a null table or an unset tipsItem gives no passes, which leaves
    // tipsItemList empty but not null.
    for (int32_t i = 0, n = tips != nullptr ? tips->get_Count() : 0; i < n && tipsItem != nullptr; ++i)
    {
        GameObject* item = tipsItem;
        // Row 0 fills the prefab's item itself, so three rows make two clones. Those clones copy
        // an item that already shows row 0, so UpdateByData has to overwrite every label and the
        // icon.
        if (i > 0)
        {
            item = basal::ZuvLudraUtil::Clone(item);
            screenparts::IntoGrid(grid, item);
        }
        tipsItemList->Add(item);
        Kelto::NotNull(item->GetComponent<BattleFailTipsItemController>())->UpdateByData(tips->get_Item(i));
    }
    screenparts::Reposition(grid);
}

void BattleResultFailUIController::UpdateByData(battle::BattleResult* result)
{
    screenparts::SetSprite(wordIcon, Kelto::NotNull(result)->TimeOut ? L::kTimeOutWordSprite : L::kDefeatWordSprite);
}

void BattleResultFailUIController::SureBtnClickHandler()
{
    screenparts::LeaveBattle();
}

void BattleFailTipsItemController::Start()
{
    vask::widgets::UIEventListener::Get(get_gameObject())->onClick =
        Click::Bind<&BattleFailTipsItemController::OnClickHandler>(this);
}

void BattleFailTipsItemController::OnEnable()
{
    MainEvents::get_INS()->onGuideOperate->Add(
        GuideEvent::Handler::Bind<&BattleFailTipsItemController::GuideOperateHandler>(this));
}

void BattleFailTipsItemController::OnDisable()
{
    // Pairs with OnEnable, so a hidden item no longer answers the guide.
    MainEvents::get_INS()->onGuideOperate->Remove(
        GuideEvent::Handler::Bind<&BattleFailTipsItemController::GuideOperateHandler>(this));
}

void BattleFailTipsItemController::UpdateByData(battle::BattleFailTipsModel* tips)
{
    model = Kelto::NotNull(tips);
    // A null name writes an empty text; skipping the call would leave a clone with the first row's
    // name.
    screenparts::SetText(nameLabel, tips->Name != nullptr ? tips->Name->ToUTF8() : std::string());
    screenparts::SetText(descLabel, tips->Desc != nullptr ? tips->Desc->ToUTF8() : std::string());
    screenparts::SetSprite(icon, L::kFailTipIconPrefix + std::to_string(tips->ID));
}

void BattleFailTipsItemController::OnClickHandler(GameObject* object)
{
    // The row comes from the clicked object's component and is fetched before the battle closes,
    // because all the steps after that depend on it.
    battle::BattleFailTipsModel* row =
        Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(object)->GetComponent<BattleFailTipsItemController>())->get_Model());
    // The battle goes first in every case, the screen with it.
    screenparts::CloseBattle();
    if (!row->IsOpenFuncSys())
    {
        ShowTip(row->GetOpenLevel());
        return;
    }
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(row->ViewKey, nullptr);
    // The view is already open here, so a locked tab costs only the tab selection.
    if (!row->IsOpenTab())
    {
        ShowTip(row->TabOpenLevel);
        return;
    }
    // Zuv runs the fiber, not this item, since the selection has to happen a frame after the
    // screen has been closed.
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(SelectTab(row)));
}

void BattleFailTipsItemController::ShowTip(int32_t level)
{
    System::Object* shown = Kelto::Box(level);
    screenparts::TipBox(this, Kelto::FormatComposite(Kelto::Str(L::kFailTipLevelTip), &shown, 1));
}

Kelto::Enumerator BattleFailTipsItemController::SelectTab(battle::BattleFailTipsModel* tips)
{
    // The view makes its tab groups as it opens.
    co_yield nullptr;
    SelectTipTab(tips);
}

void BattleFailTipsItemController::GuideOperateHandler(GuideInfo* info)
{
    GuideOperateArgs* args = Kelto::NotNull(info)->Args;
    // An item can be enabled before it has a row, hence the check on model.
    if (args == nullptr || args->get_Type() != basal::ZuvOperationType::UPGRADE_POWER || model == nullptr)
        return;
    GuideOperateArgs::ParamList* params = args->get_Param();
    if (params == nullptr || params->get_Count() == 0 || params->get_Item(0) == nullptr)
        return;
    int32_t id = 0;
    // Text that is not a number is ignored, and the zero in id is then not compared.
    if (System::Int32::TryParse(params->get_Item(0), id) && id == model->ID)
        OnClickHandler(get_gameObject());
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::BattleResultFailUIController)
KELTO_DEFINE(vask::zuv::battlestage::BattleFailTipsItemController)
