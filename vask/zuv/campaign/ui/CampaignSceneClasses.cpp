#include "vask/zuv/campaign/ui/CampaignSceneClasses.h"

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/campaign/ui/CampaignMapScreen.h"
#include "vask/zuv/campaign/ui/ChallengePanelController.h"

namespace vask::zuv::campaign
{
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
}
}  // namespace vask::zuv::campaign
