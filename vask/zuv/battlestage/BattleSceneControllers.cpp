#include "vask/zuv/battlestage/BattleSceneControllers.h"

#include <string>

#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/StageBattlefield.h"

namespace vask::zuv::battlestage
{
namespace
{
void SetCount(LudraEngine::GameObject* label, int32_t num)
{
    basal::ZuvLudraUtil::SetLabelText(label, Kelto::Str(std::to_string(num)), vask::widgets::UILabel::Effect::Shadow);
}
}  // namespace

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
