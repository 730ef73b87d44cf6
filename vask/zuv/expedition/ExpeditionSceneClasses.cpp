#include "vask/zuv/expedition/ExpeditionSceneClasses.h"

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/expedition/ExpeditionMapScreen.h"
#include "vask/zuv/expedition/ExpeditionRightConController.h"

namespace vask::zuv::expedition
{
void DeclareExpeditionSceneClasses()
{
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UISlider>();
    Kelto::ClassOf<ExpeditionPanelController>();
    Kelto::ClassOf<ExpeditionLeftConController>();
    Kelto::ClassOf<ExpeditionRightConController>();
    Kelto::ClassOf<ExpeditionLevelsController>();
    Kelto::ClassOf<ExpeditionLevelStateController>();
    Kelto::ClassOf<ExpeditionFighterItemController>();
    Kelto::ClassOf<ExpeditionExplainPanelController>();
    Kelto::ClassOf<ExpeditionAwardTipController>();
}
}  // namespace vask::zuv::expedition
