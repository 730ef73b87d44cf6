/*
 * Asks the runtime for the class of each component type that the inventory's bundle carries; the
 * results are dropped, since what matters is that the classes have been declared by the time
 * objects from the bundle are made.
 */
#include "vask/zuv/package/ui/PackageSceneClasses.h"

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/campaign/ui/ChallengePanelController.h"
#include "vask/zuv/fighter/screens/FighterChipBox.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/package/ui/GoodsDetails.h"
#include "vask/zuv/package/ui/GoodsPanes.h"
#include "vask/zuv/package/ui/PackageBoxes.h"
#include "vask/zuv/package/ui/PackagePanelController.h"
#include "vask/zuv/package/ui/PackageSell.h"

namespace vask::zuv::package
{
// The bundle scenarios in the tests declare their classes through this function too, so a
// component put on one of the prefabs needs its line here for the game and the tests alike.
void DeclarePackageSceneClasses()
{
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<vask::widgets::UIScrollBar>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<PackageIconController>();
    Kelto::ClassOf<PackagePanelController>();
    Kelto::ClassOf<PropPanelController>();
    Kelto::ClassOf<EquipPanelController>();
    Kelto::ClassOf<ChipAndSoulPanelController>();
    Kelto::ClassOf<PropUsedPanelController>();
    Kelto::ClassOf<CompoundPanelController>();
    Kelto::ClassOf<PackageSellPanelController>();
    Kelto::ClassOf<BatchSellPanelController>();
    Kelto::ClassOf<DetailsPanelController>();
    Kelto::ClassOf<DetailsItemController>();
    Kelto::ClassOf<DetailsIconItemController>();
    Kelto::ClassOf<DetailsFighterIconController>();
    // The last two classes belong to the campaign and fighter modules, yet they are listed here
    // because this bundle carries them as well.
    Kelto::ClassOf<campaign::CampaignIconController>();
    Kelto::ClassOf<fighter::ChipGainWayItemController>();
}
}  // namespace vask::zuv::package
