/*
 * Asks Kelto for the class object of each component type that the trial screens use. The results
 * are dropped, because the calls are made only for their effect of declaring the classes.
 */
#include "vask/zuv/trial/ui/TrialSceneClasses.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/trial/ui/TrialScreens.h"

namespace vask::zuv::trial
{
void DeclareTrialSceneClasses()
{
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<LudraEngine::BoxCollider>();
    // The one controller from another module: the award preview looks for it on each award it
    // shows, to set the icon and the level limit.
    Kelto::ClassOf<package::PackageIconController>();
    Kelto::ClassOf<DailyItemController>();
    Kelto::ClassOf<DailyContainerPanelController>();
    Kelto::ClassOf<TrialPanelController>();
    Kelto::ClassOf<TrialAwardPanelController>();
}
}  // namespace vask::zuv::trial
