/*
 * Asks Kelto for the class of four widgets and five formation controllers and drops each result,
 * since the lookup itself is what declares them.
 */
#include "vask/zuv/formation/FormationSceneClasses.h"

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIButtonReactions.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/formation/FormationLineup.h"
#include "vask/zuv/formation/FormationScreen.h"

namespace vask::zuv::formation
{
// Run it before a bundle naming these classes is loaded; a script class added to the bundle needs
// a line of its own here.
void DeclareFormationSceneClasses()
{
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIButtonMessage>();
    Kelto::ClassOf<FormationUIController>();
    Kelto::ClassOf<FormationerItemController>();
    Kelto::ClassOf<FormationRightPanelController>();
    Kelto::ClassOf<FormationItemController>();
    Kelto::ClassOf<TotemItemController>();
}
}  // namespace vask::zuv::formation
