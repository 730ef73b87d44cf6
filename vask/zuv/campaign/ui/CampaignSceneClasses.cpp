/*
 * Declares in one call the component classes that the campaign's screens and their items are made
 * of. The calls run one after another and keep no state here; the caller has to make them before
 * it loads a bundle that names these classes, as the ranking's prefab test does through its class
 * list.
 */
#include "vask/zuv/campaign/ui/CampaignSceneClasses.h"

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/zuv/campaign/fighteritem/CampaignFighterItemController.h"
#include "vask/zuv/campaign/ui/CampaignBoxPanel.h"
#include "vask/zuv/campaign/ui/CampaignDetailsPanel.h"
#include "vask/zuv/campaign/ui/CampaignMapScreen.h"
#include "vask/zuv/campaign/ui/CampaignMopUpPanel.h"
#include "vask/zuv/campaign/ui/CampaignRankingPanel.h"
#include "vask/zuv/campaign/ui/CampaignUIBtnController.h"
#include "vask/zuv/campaign/ui/CampaignZuvAwardPanel.h"
#include "vask/zuv/campaign/ui/ChallengePanelController.h"
#include "vask/zuv/package/icon/PackageIconController.h"

namespace vask::zuv::campaign
{
// The results of ClassOf are dropped, since the calls are made for the declaring alone. When a
// campaign prefab gains a new component type, add it here.
void DeclareCampaignSceneClasses()
{
    Kelto::ClassOf<vask::widgets::UIWidget>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<CampaignPanelController>();
    Kelto::ClassOf<CampaignMapController>();
    Kelto::ClassOf<CampaignNodeController>();
    Kelto::ClassOf<CampaignSignController>();
    Kelto::ClassOf<CampaignStarController>();
    Kelto::ClassOf<StarBarController>();
    Kelto::ClassOf<ChallengePanelController>();
    Kelto::ClassOf<CampaignIconController>();
    // The goods icon belongs to the package module but sits on campaign screens, so it is declared
    // with them.
    Kelto::ClassOf<vask::zuv::package::PackageIconController>();
    Kelto::ClassOf<vask::widgets::UIButton>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<CampaignUIBtnController>();
    Kelto::ClassOf<CampaignBoxPanelController>();
    Kelto::ClassOf<CampaignBoxItemController>();
    Kelto::ClassOf<CampaignMopUpPanelController>();
    Kelto::ClassOf<CampaignMopUpAwardController>();
    Kelto::ClassOf<CampaignZuvAwardPanelController>();
    Kelto::ClassOf<CampaignZuvAwardItemController>();
    // PlayerHeadController, which the ranking rows also use, is not in this list; the ranking's
    // prefab test declares it next to its call to this function.
    Kelto::ClassOf<CampaignRankingPanelController>();
    Kelto::ClassOf<CampaignRankingItemController>();
    Kelto::ClassOf<CampaignShopTipController>();
    Kelto::ClassOf<ChallengeBoxPanelController>();
    Kelto::ClassOf<CampaignDetailsPanelController>();
    Kelto::ClassOf<CampaignFighterItemController>();
}
}  // namespace vask::zuv::campaign
