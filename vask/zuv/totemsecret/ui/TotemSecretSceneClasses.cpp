/*
 * Asks Kelto for the class of each widget, collider and controller that the totem screen's objects
 * carry, one call per type and with no other effect in this code. Callers run it while setting up,
 * ahead of loading the screen's bundle, as the golden test does through its class declaration
 * hook. A component type newly placed in that bundle needs its own call here.
 */
#include "vask/zuv/totemsecret/ui/TotemSecretSceneClasses.h"

#include "LudraEngine/Physics.h"
#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/totemsecret/ui/TotemSecretScreens.h"

namespace vask::zuv::totemsecret
{
void DeclareTotemSecretSceneClasses()
{
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIButton>();
    Kelto::ClassOf<vask::widgets::UIProgressBar>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<LudraEngine::BoxCollider>();
    // This one comes from the package feature: the award icons carry it, and SetAward looks it up
    // on them.
    Kelto::ClassOf<package::PackageIconController>();
    Kelto::ClassOf<TotemSecretItemController>();
    Kelto::ClassOf<TotemSecretPanelController>();
    Kelto::ClassOf<TotemSecretDescPanelController>();
}
}  // namespace vask::zuv::totemsecret
