#include "vask/zuv/battlestage/BattleSceneControllers.h"

#include <string>

#include "LudraEngine/YieldInstructions.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/StageBattlefield.h"

namespace vask::zuv::battlestage
{
namespace
{
void SetCount(LudraEngine::GameObject* label, int32_t num)
{
    if (label != nullptr)
        basal::ZuvLudraUtil::SetLabelText(label, Kelto::Str(std::to_string(num)), vask::widgets::UILabel::Effect::Shadow);
}

void SetShown(LudraEngine::GameObject* tip, bool shown)
{
    if (tip != nullptr)
        tip->SetActive(shown);
}

basal::SimpleCResult* Succeeded()
{
    auto* result = Kelto::New<basal::SimpleCResult>();
    result->SetSucceed();
    return result;
}
}  // namespace

Kelto::Enumerator BattleFieldRootController::ShowStartBattleTip()
{
    SetShown(startBattleTip, true);
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kStartTipSeconds);
}

void BattleFieldRootController::HideStartBattleTip()
{
    SetShown(startBattleTip, false);
}

void BattleFieldRootController::ShowNextBattleTip(bool isShow)
{
    SetShown(nextBattleTip, isShow);
}

void BattleFieldRootController::ShowBossBattleTip(bool isShow)
{
    SetShown(bossBattleTip, isShow);
}

basal::SimpleCResult* BattleFieldRootController::ShowUniqueSkill(System::String* avatarID, int64_t skillID,
                                                                 battle::Camp camp)
{
    (void)avatarID;
    (void)skillID;
    (void)camp;
    if (uniqueSkillShowing)
        return nullptr;
    uniqueSkillShowing = true;
    return Succeeded();
}

basal::SimpleCResult* BattleFieldRootController::HideUniqueSkill()
{
    if (!uniqueSkillShowing)
        return nullptr;
    uniqueSkillShowing = false;
    return Succeeded();
}

basal::SimpleCResult* BattleFieldRootController::GenerateDropAwardBoxes(StageBattlefield* field,
                                                                        LudraEngine::Vector3 origin,
                                                                        AwardList* awardList)
{
    (void)origin;
    for (int32_t i = 0; i < Kelto::NotNull(awardList)->get_Count(); ++i)
        Kelto::NotNull(field)->AddDropAward(awardList->get_Item(i));
    return Succeeded();
}

void BattleWidgetUIController::InitData(StageBattlefield* field)
{
    battleField = field;
    inited = true;
}

bool BattleWidgetUIController::get_OperationVisible()
{
    return operationContainer->get_activeSelf();
}

void BattleWidgetUIController::set_OperationVisible(bool value)
{
    operationContainer->SetActive(value);
}

bool BattleWidgetUIController::get_SkillVisible()
{
    return skillContainer->get_activeSelf();
}

void BattleWidgetUIController::set_SkillVisible(bool value)
{
    skillContainer->SetActive(value);
    energyContainer->SetActive(value);
}

void BattleWidgetUIController::ShowWaitingTime()
{
    coldDownContainer->SetActive(true);
}

void BattleWidgetUIController::HideWaitingTime()
{
    coldDownContainer->SetActive(false);
}

void BattleWidgetUIController::UpdateCoinNum(int32_t num)
{
    SetCount(coinLabel, num);
}

void BattleWidgetUIController::UpdateGoodsNum(int32_t num)
{
    SetCount(boxLabel, num);
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::BattleFieldRootController)
KELTO_DEFINE(vask::zuv::battlestage::BattleWidgetUIController)
