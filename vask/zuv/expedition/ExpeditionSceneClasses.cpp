/*
 * Names the expedition's controllers, and the widget and icon classes used beside them, to the
 * script runtime in one function that takes nothing, returns nothing and keeps no state of its
 * own.
 */
#include "vask/zuv/expedition/ExpeditionSceneClasses.h"

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UI2DSprite.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/expedition/ExpeditionAwardScreens.h"
#include "vask/zuv/expedition/ExpeditionMapScreen.h"
#include "vask/zuv/expedition/ExpeditionRightConController.h"
#include "vask/zuv/package/icon/PackageIconController.h"

namespace vask::zuv::expedition
{
// Call this before the bundle's objects are looked up by class, as a class not yet declared cannot
// be found by its name. A script class newly placed in the bundle needs a line here and its header
// above.
void DeclareExpeditionSceneClasses()
{
    // The returned class is dropped; the call is made only for the declaring it does.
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
    Kelto::ClassOf<ExpeditionAwardBoxPanelController>();
    Kelto::ClassOf<MysticalLevelPanelController>();
    Kelto::ClassOf<MysticalLevelItemController>();
    Kelto::ClassOf<vask::widgets::UIButton>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIAtlas>();
    Kelto::ClassOf<vask::widgets::UISpriteAnimation>();
    // This controller belongs to the package namespace, but the bundle carries it too, so it is
    // declared along with the expedition's own.
    Kelto::ClassOf<package::PackageIconController>();
}
}  // namespace vask::zuv::expedition
