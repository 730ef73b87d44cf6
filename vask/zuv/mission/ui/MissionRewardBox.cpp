/*
 * Fills and closes the reward box. UpdateMission reads the mission's row by id, writes the name
 * label and hands the reward pack to the award list; the list then calls ResetAwardPosition back,
 * which does the centring. Both buttons and the guide's event end in ConfirmHandler, which closes
 * the view and picks the sound by the object it is given. Start adds the guide handler that
 * OnDestroy takes off again, so the box listens between those two calls.
 */
#include "vask/zuv/mission/ui/MissionRewardBox.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"
#include "vask/zuv/mission/MissionModel.h"
#include "vask/zuv/mission/ui/ZuvMissionScreensLiterals.h"

namespace vask::zuv::mission
{
namespace
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using GuideEvent = MainEvents::E<GuideOperateArgs*>;

// The pointer is tested first, so op_Implicit is not asked about a null object.
bool BoxPart(GameObject* obj)
{
    return obj != nullptr && LudraEngine::Object::op_Implicit(obj);
}

// Null for an unset part as well as for one without the component, so callers need a single test.
main::AwardItemListController* ListOf(GameObject* obj)
{
    return BoxPart(obj) ? obj->GetComponent<main::AwardItemListController>() : nullptr;
}
}  // namespace

void MissionRewardController::Start()
{
    // Both buttons share one handler, which tells them apart by the clicked object.
    common::SetOnClick(confirmBtn, common::ClickHandler::Bind<&MissionRewardController::ConfirmHandler>(this));
    common::SetOnClick(closeBtn, common::ClickHandler::Bind<&MissionRewardController::ConfirmHandler>(this));
    MainEventsEx::GetMainEvents(nullptr)->onGuideOperate->Add(
        GuideEvent::Handler::Bind<&MissionRewardController::GuideOperateHandler>(this));
}

void MissionRewardController::OnDestroy()
{
    MainEventsEx::GetMainEvents(nullptr)->onGuideOperate->Remove(
        GuideEvent::Handler::Bind<&MissionRewardController::GuideOperateHandler>(this));
}

void MissionRewardController::OnEnable()
{
    if (auto* played = BoxPart(effect) ? effect->GetComponent<common::UIEffectController>() : nullptr)
        played->Show(true);
}

basal::domain::ItemModelOwner* MissionRewardController::GetItemModelOwner()
{
    return Kelto::NotNull(basal::domain::DomainUtil::get_ItemModelOwner());
}

void MissionRewardController::UpdateMission(int32_t itemID)
{
    // The id must belong to a loaded row; no held mission is needed.
    auto* row = Kelto::NotNull(GetItemModelOwner()->GetModel<MissionModel>(itemID));
    if (BoxPart(missionName))
    {
        Kelto::NotNull(missionName->GetComponent<vask::widgets::UILabel>())->set_applyGradient(false);
        System::String* name = row->get_Name();
        // A row without a name still gives the two fixed texts, with nothing between them.
        basal::ZuvLudraUtil::SetLabelText(
            missionName,
            Kelto::Str(std::string(L::kMissionRewardBoxPrefix) + (name != nullptr ? name->ToUTF8() : "") + L::kMissionRewardBoxSuffix),
            basal::domain::ZuvColor::YELLOW, vask::widgets::UILabel::Effect::Shadow);
    }
    if (main::AwardItemListController* list = ListOf(awardList))
    {
        // Set before the pack, so the callback is already in place when the new pack is laid out.
        list->set_ResetPositionFinish(
            main::AwardItemListController::Action::Bind<&MissionRewardController::ResetAwardPosition>(this));
        list->set_AwardPack(row->GetAwardPack());
    }
}

void MissionRewardController::ResetAwardPosition()
{
    main::AwardItemListController* list = ListOf(awardList);
    if (list == nullptr)
        return;
    LudraEngine::Transform* at = awardList->get_transform();
    const LudraEngine::Vector3 was = at->get_localPosition();
    // Half the width to the left, with y kept and z set to 0: a width of 90 gives x -45.
    at->set_localPosition(LudraEngine::Vector3(static_cast<float>(-(list->get_Width() / 2)), was.y, 0));
}

void MissionRewardController::ConfirmHandler(GameObject* obj)
{
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::MISSION_REWARD_VIEW));
    // A null object counts as a close, not as a confirm.
    common::PlaySound(obj != nullptr && obj == confirmBtn.Get() ? main::ZuvAudioName::COMMON_CLICK()
                                                                : main::ZuvAudioName::COMMON_CLOSEUI());
}

void MissionRewardController::GuideOperateHandler(GuideInfo* info)
{
    // Passing confirmBtn makes the guide's close sound like a confirm click.
    if (info != nullptr && info->Args != nullptr &&
        info->Args->get_Type() == basal::ZuvOperationType::CLOSE_MISSION_AWARD_UI)
        ConfirmHandler(confirmBtn);
}
}  // namespace vask::zuv::mission

KELTO_DEFINE(vask::zuv::mission::MissionRewardController)
