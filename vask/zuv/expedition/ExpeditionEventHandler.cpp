/*
 * Connects the expedition to three outside events: a view opening, a building being clicked and a
 * battle stage closing. A click on the right building opens the map view; once open, the view is
 * attached to the UI and its data is requested. A finished expedition battle leads either to the
 * award box or to a change event. The handlers keep no state of their own and work through the
 * view manager, the service and the owner.
 */
#include "vask/zuv/expedition/ExpeditionEventHandler.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/BattleType.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/expedition/ExpeditionAwardScreens.h"
#include "vask/zuv/expedition/ExpeditionEvents.h"
#include "vask/zuv/modules/manor/ManorTypes.h"

namespace vask::zuv::expedition
{
using basal::ViewKeys;

void ExpeditionEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    basal::ViewEvents::get_Instance()->onOpened->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&ExpeditionEventHandler::ViewOpenedHandler>(this));
    manor::ManorEvents::get_INS()->onBuildingClick->Add(
        manor::ManorEvents::E<manor::BuildingClickArgs*>::Handler::Bind<&ExpeditionEventHandler::OnBuildingClickHandler>(this));
    battlestage::BattleStageEvents::get_Instance()->onStageClosed->Add(
        battlestage::BattleStageEvents::StageEvent::Handler::Bind<&ExpeditionEventHandler::OnBattleStageClosedHandler>(this));
}

// Hears of every opened view and acts on the expedition's three. Attaching the root comes first,
// then the work that belongs to the single view.
void ExpeditionEventHandler::ViewOpenedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    // An event without a sender is passed over quietly, while a missing info raises.
    if (view == nullptr)
        return;
    const std::string key = view->get_Key()->ToUTF8();
    if (key != ViewKeys::EXPEDITION_VIEW && key != ViewKeys::MYSTICAL_LEVEL_VIEW && key != ViewKeys::EXPEDITION_AWARD_BOX_VIEW)
        return;
    if (LudraEngine::GameObject* root = view->get_ViewRoot())
        basal::ZuvLudraUtil::AddChildAndReset(root, basal::ZuvLudraUtil::GetDefaultUIContainer());
    // The request does not depend on the root, so it goes out even when the view has none. No
    // callback is passed with it.
    if (key == ViewKeys::EXPEDITION_VIEW)
        Kelto::NotNull(Zuv::GetService<server::ExpeditionService>())->GetExpeditionInfo(nullptr);
    LudraEngine::GameObject* root = view->get_ViewRoot();
    // Setting the list also raises the panel's isChanged, so its next Update builds the rows, or
    // closes the view if the list is empty.
    if (key == ViewKeys::MYSTICAL_LEVEL_VIEW && root != nullptr)
        if (auto* list = root->GetComponent<MysticalLevelPanelController>())
            list->set_ChallangeLevelsInfoList(Kelto::NotNull(basal::domain::DomainUtil::GD<ExpeditionOwner>())->GetExpeditionChallangeLevelList());
    // The box takes its awards from the owner, so it is given no data here, only the flag.
    if (key == ViewKeys::EXPEDITION_AWARD_BOX_VIEW && root != nullptr)
        if (auto* box = root->GetComponent<ExpeditionAwardBoxPanelController>())
            box->isChanged = true;
}

void ExpeditionEventHandler::OnBuildingClickHandler(BuildingEvent* info)
{
    // Each link from the event to the building must be there; a null one raises instead of being
    // ignored.
    manor::BuildingInfo* building = Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->Args)->get_Info());
    if (building->GetBuildingType() == manor::BuildingType::SMELT)
        Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::EXPEDITION_VIEW), nullptr);
}

// Stages close for every kind of battle. A sender that is no BattleStage, a stage without a
// battlefield and a battle of another type all end here without effect.
void ExpeditionEventHandler::OnBattleStageClosedHandler(StageInfo* info)
{
    auto* stage = dynamic_cast<battlestage::BattleStage*>(Kelto::NotNull(info)->Sender.Get());
    battlestage::StageBattlefield* field = stage != nullptr ? stage->get_Battlefield() : nullptr;
    if (field == nullptr || field->get_Type() != battle::BattleType::EXPEDITION)
        return;
    // Only a win of the attacking camp leads to the award box. With any other result the change
    // event is triggered instead, so that its listeners can update.
    if (field->get_Winner() == battle::Camp::ATTACK)
        Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::EXPEDITION_AWARD_BOX_VIEW), nullptr);
    else
        ExpeditionEvents::get_INS()->OnChangedExpeditionInfo->Trigger(this, Kelto::New<vask::core::EventArgs>());
}
}  // namespace vask::zuv::expedition

KELTO_DEFINE(vask::zuv::expedition::ExpeditionEventHandler)
