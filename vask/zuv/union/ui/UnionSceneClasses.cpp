/*
 * Touches the class object of each component type that the guild screens use, so that these
 * classes are known before a bundle naming them is loaded. The one function keeps no state and
 * returns nothing: the calls matter for their effect on the runtime, not for their results. It has
 * to run before the first guild bundle is loaded.
 */
#include "vask/zuv/union/ui/UnionSceneClasses.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/union/ui/UnionScreens.h"
#include "vask/zuv/union/ui/UnionWarScreens.h"

namespace vask::zuv::union_
{
// The results of ClassOf are dropped on purpose, so a call that looks idle must not be removed. A
// component type newly placed in a guild bundle needs a line here.
void DeclareUnionSceneClasses()
{
    // The general widgets come first, followed by the player's portrait, which the applicant rows
    // look up on their head object.
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIInput>();
    Kelto::ClassOf<vask::widgets::UIButton>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<vask::widgets::UISlider>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<player::PlayerHeadController>();
    // From here on come the guild's own controllers, including those of the list, the create box
    // and the applicants.
    Kelto::ClassOf<UnionPanelController>();
    Kelto::ClassOf<UnionListPanelController>();
    Kelto::ClassOf<UnionListItemController>();
    Kelto::ClassOf<CreateUnionPanelController>();
    Kelto::ClassOf<UnionApplyPanelController>();
    Kelto::ClassOf<UnionApplyListItemController>();
    Kelto::ClassOf<UnionVipInfoController>();
    Kelto::ClassOf<UnionInfoPanelController>();
    Kelto::ClassOf<UnionTotalInfoPanelController>();
    Kelto::ClassOf<UnionInfoActionBtnController>();
    Kelto::ClassOf<UnionChangeAnnoincementController>();
    Kelto::ClassOf<UnionMemberPanelController>();
    Kelto::ClassOf<UnionMemberItemController>();
    Kelto::ClassOf<UnionCheckMemberInfoPanelController>();
    Kelto::ClassOf<UnionFighterItemController>();
    Kelto::ClassOf<UnionActionBoxController>();
    Kelto::ClassOf<UnionActionBoxBtnController>();
    Kelto::ClassOf<UnionBuildInfoPanelController>();
    Kelto::ClassOf<UnionBuildItemController>();
    Kelto::ClassOf<UnionActivityItemController>();
    Kelto::ClassOf<UnionActivityExplainController>();
    // The guild war's controllers are declared along with the rest, so one call serves both sets
    // of screens.
    Kelto::ClassOf<UnionWarController>();
    Kelto::ClassOf<UnionWarCastleController>();
    Kelto::ClassOf<UnionWarCastlePanelController>();
    Kelto::ClassOf<UnionWarCastleLevelController>();
    Kelto::ClassOf<UnionWarStarBarController>();
}
}  // namespace vask::zuv::union_
