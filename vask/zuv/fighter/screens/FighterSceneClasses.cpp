/*
 * Asks the runtime for the class object of each script type the fighter screens are built from:
 * the shared interface widgets, the common controllers, then the fighter module's own screens,
 * panels and items. The results are dropped, since the calls matter only for making the classes
 * known. No object is created and no state is kept, so the one function has to run before a bundle
 * naming these classes is loaded.
 */
#include "vask/zuv/fighter/screens/FighterSceneClasses.h"

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIButtonReactions.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/fighter/screens/FighterChipBox.h"
#include "vask/zuv/fighter/screens/FighterCompositePanel.h"
#include "vask/zuv/fighter/screens/FighterItem.h"
#include "vask/zuv/fighter/screens/FighterPanels.h"
#include "vask/zuv/fighter/screens/FighterReceiveView.h"
#include "vask/zuv/fighter/screens/FighterScreens.h"
#include "vask/zuv/fighter/screens/FighterSkillPanel.h"
#include "vask/zuv/fighter/screens/FighterTotemPanel.h"

namespace vask::zuv::fighter
{
// ClassOf is a template over the type, so a new script needs both its header above and a line
// here. FighterScreens.cpp, for one, takes UnCallFighterItemController off a loaded item through
// NotNull, which counts on the prefab's script having been found.
void DeclareFighterSceneClasses()
{
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UITable>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<vask::widgets::UIProgressBar>();
    Kelto::ClassOf<vask::widgets::UISlider>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<vask::widgets::UIButtonMessage>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<common::UIEffectController>();
    Kelto::ClassOf<main::ZuvTabController>();
    // The two concrete screens are listed; their common base, FighterScreenController, gets no
    // line of its own.
    Kelto::ClassOf<GeneralUIController>();
    Kelto::ClassOf<TotemUIController>();
    Kelto::ClassOf<FighterItemController>();
    Kelto::ClassOf<UpgradeStarAbilityItemController>();
    Kelto::ClassOf<UnCallFighterItemController>();
    Kelto::ClassOf<PromoteContainerController>();
    Kelto::ClassOf<FighterEquipItemController>();
    Kelto::ClassOf<UpgradeContainerController>();
    Kelto::ClassOf<ExpGoodsItemController>();
    Kelto::ClassOf<AbilityContainerController>();
    Kelto::ClassOf<FighterAnimeConroller>();
    Kelto::ClassOf<EquipBoxController>();
    Kelto::ClassOf<FighterBoxController>();
    Kelto::ClassOf<EquipBoxRightController>();
    Kelto::ClassOf<ShowEquipItemController>();
    Kelto::ClassOf<ChipBoxController>();
    Kelto::ClassOf<ChipPathItemController>();
    Kelto::ClassOf<ChipGainWayItemController>();
    Kelto::ClassOf<SkillContainerController>();
    Kelto::ClassOf<SkillItemController>();
    Kelto::ClassOf<SkillTipsUIController>();
    // HandToPanels looks for this class and for PromoteContainerController on the same promote
    // panel, so both are declared.
    Kelto::ClassOf<TotemPromoteContainerController>();
    Kelto::ClassOf<FighterCallTipsUIController>();
    Kelto::ClassOf<vask::widgets::UIButton>();
}
}  // namespace vask::zuv::fighter
