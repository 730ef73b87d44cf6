/*
 * Fills a details panel from a level row and slides it out beside the challenge panel and back.
 * The view's root takes the row in set_Model and passes it to both child controllers; the details
 * controller finds the level's state in CampaignOwner, writes its description and lays its enemies
 * into fighter items. While enabled, the root listens for onOpenCampaignDetailsPanel and opens or
 * closes depending on whether the details object is active. Closing ends in
 * FinishMoveDetailsCallback, which hides the panel and readies it for the next opening.
 */
#include "vask/zuv/campaign/ui/CampaignDetailsPanel.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/fighteritem/CampaignFighterItemController.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignScreenParts.h"
#include "vask/zuv/campaign/ui/ChallengePanelController.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/main/tips/ToolTips.h"

namespace vask::zuv::campaign
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using parts::PartOf;
using parts::Reposition;
using Click = common::ClickHandler;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;

// Moves the panel linearly to x at the fixed height kRestY. A missing panel is skipped, and done
// is then not called.
void Slide(GameObject* panel, float x, TweenKit::TweenArgs::Complete* done = nullptr)
{
    if (!LudraEngine::Object::op_Implicit(panel))
        return;
    TweenKit::TweenArgs* args = TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), Vector3(x, ChallengeBoxPanelController::kRestY, 0))
                                    ->SetEase(TweenKit::TweenEase::Linear);
    if (done != nullptr)
        args->SetOnComplete(done);
    TweenKit::Tweens::Start(panel, ChallengeBoxPanelController::kMoveSeconds, args);
}
}  // namespace

// Even positions go up by one and odd ones down by one, so no two positions share an item. With a
// count of 5, position 3 goes to item 2, while position 4 stays at 4 because 4 + 1 is not below 5.
int32_t CampaignDetailsPanelController::ItemOf(int32_t position, int32_t count)
{
    // The partner of an odd team's last position does not exist.
    if (position % 2 == 0)
        return position + 1 < count ? position + 1 : position;
    return position - 1;
}

CampaignOwner* CampaignDetailsPanelController::GetOwner()
{
    // The owner has to be registered before a level is shown; CampaignConfig::LoadDomains does
    // that.
    return Kelto::NotNull(DomainUtil::GD<CampaignOwner>());
}

CampaignLevelsModel* CampaignDetailsPanelController::get_Model()
{
    return Kelto::Cast<ZuvCampaignLevelsModel>(model.Get());
}

void CampaignDetailsPanelController::set_Model(System::Object* value)
{
    // The row is stored even if no level state is found for it below; the label and the items then
    // keep what they showed, while get_Model already answers the new row.
    model = value;
    auto* row = Kelto::Cast<ZuvCampaignLevelsModel>(value);
    CampaignLevelInfo* level =
        row != nullptr ? GetOwner()->GetCampaignLevelInfo(row->GetCampaignType(), row->get_Chapter(), row->get_ItemID()) : nullptr;
    if (level == nullptr)
        return;
    // In the label's own colour: the prefab's dark text on the light panel.
    if (descLabel != nullptr)
        ZuvLudraUtil::SetLabelText(descLabel, level->GetLevelDesc(), vask::widgets::UILabel::Effect::Shadow);
    CampaignLevelInfo::Monsters* enemies = level->GetMonsterList();
    // A missing monster list counts as an empty team: no items are asked for and the filling loop
    // does not run.
    const int32_t count = enemies != nullptr ? enemies->get_Count() : 0;
    // The earlier list goes back in, so items made for one level can serve the next.
    fighterList = ZuvLudraUtil::GetShowGameObjectList(fighterItem, count, fighterList, grid, false);
    Reposition(grid);
    // Clears the whole list before filling, since a reused item would otherwise keep the enemy of
    // the level shown before.
    for (int32_t i = 0; i < fighterList->get_Count(); ++i)
        if (auto* item = fighterList->get_Item(i)->GetComponent<CampaignFighterItemController>())
            item->Reset();
    for (int32_t i = 0; i < count; ++i)
    {
        // List order is not team order: in a team of six, enemy 3 goes into item 2.
        GameObject* go = fighterList->get_Item(ItemOf(i, count));
        if (auto* item = go->GetComponent<CampaignFighterItemController>())
            item->UpdateByData(static_cast<fighter::FighterModel*>(enemies->get_Item(i)));
        // Set on empty positions too; OnClickFighterHandler drops their taps because their item
        // has no model.
        SetOnClick(go, Click::Bind<&CampaignDetailsPanelController::OnClickFighterHandler>(this));
    }
}

void CampaignDetailsPanelController::OnClickFighterHandler(GameObject* obj)
{
    // The enemy is read from the tapped item itself, so the swapped layout never has to be mapped
    // back to a team position.
    auto* item = PartOf<CampaignFighterItemController>(obj);
    fighter::FighterModel* enemy = item != nullptr ? item->get_Model() : nullptr;
    // An empty position takes no tap.
    if (enemy == nullptr)
        return;
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    main::ToolTipsManager::GetInstance()->ShowFighterTips(enemy);
}

// --- the challenge view's root

void ChallengeBoxPanelController::TakePanels()
{
    // Finds each controller once and keeps it; one that was not found is looked for again on the
    // next call. Start, set_Model and the event handler all come through here, so it does not
    // matter which of them runs first.
    if (challengePanelController == nullptr)
        challengePanelController = PartOf<ChallengePanelController>(challengePanel);
    if (campaignDetailsPanelController == nullptr)
        campaignDetailsPanelController = PartOf<CampaignDetailsPanelController>(campaignDetailsPanel);
}

void ChallengeBoxPanelController::Start()
{
    TakePanels();
}

void ChallengeBoxPanelController::OnEnable()
{
    // OnDisable removes the handler with the same binding. The two have to stay alike, or a
    // disabled view would go on answering the event.
    CampaignEvents::get_INS()->onOpenCampaignDetailsPanel->Add(
        CampaignEvents::Plain::Handler::Bind<&ChallengeBoxPanelController::OnOpenCampaignDetailspPanel>(this));
}

void ChallengeBoxPanelController::OnDisable()
{
    CampaignEvents::get_INS()->onOpenCampaignDetailsPanel->Remove(
        CampaignEvents::Plain::Handler::Bind<&ChallengeBoxPanelController::OnOpenCampaignDetailspPanel>(this));
}

CampaignLevelsModel* ChallengeBoxPanelController::get_Model()
{
    return Kelto::Cast<ZuvCampaignLevelsModel>(model.Get());
}

void ChallengeBoxPanelController::set_Model(System::Object* value)
{
    model = value;
    TakePanels();
    if (challengePanelController != nullptr)
        challengePanelController->set_Model(value);
    if (campaignDetailsPanelController != nullptr)
        campaignDetailsPanelController->set_Model(value);
}

void ChallengeBoxPanelController::OnOpenCampaignDetailspPanel(CampaignEvents::Plain::Info*)
{
    TakePanels();
    if (!LudraEngine::Object::op_Implicit(campaignDetailsPanel))
        return;
    // The active flag is the open or closed state. It stays true until the closing slide ends, so
    // a press during that slide takes the closing branch again.
    if (!campaignDetailsPanel->get_activeSelf())
    {
        SetShown(campaignDetailsPanel, true);
        // Filled again from the stored row, so the panel shows the current level's state at each
        // opening.
        if (campaignDetailsPanelController != nullptr)
            campaignDetailsPanelController->set_Model(model);
        Slide(campaignDetailsPanel, kDetailsX);
        Slide(challengePanel, kChallengeX);
        return;
    }
    // Closing runs three tweens of equal length: both panels move to x 0 and the details fade to
    // alpha 0. Only the details' slide carries the callback, so it runs once for a closing.
    Slide(campaignDetailsPanel, 0, TweenKit::TweenArgs::Complete::Bind<&ChallengeBoxPanelController::FinishMoveDetailsCallback>(this));
    TweenKit::Tweens::Start(campaignDetailsPanel, kMoveSeconds,
                            TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitAlpha), 0.0f)->SetEase(TweenKit::TweenEase::Linear));
    Slide(challengePanel, 0);
}

void ChallengeBoxPanelController::FinishMoveDetailsCallback(TweenKit::TweenEvent*)
{
    // Hidden first, so the panel is not seen at full alpha in its closed place. The alpha has to
    // be restored because the fade left it at 0 and opening only moves the panel, without fading
    // it in.
    SetShown(campaignDetailsPanel, false);
    if (auto* widget = PartOf<vask::widgets::UIWidget>(campaignDetailsPanel))
        widget->set_alpha(1.0f);
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::CampaignDetailsPanelController)
KELTO_DEFINE(vask::zuv::campaign::ChallengeBoxPanelController)
