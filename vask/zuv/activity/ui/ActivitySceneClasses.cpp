/*
 * Asks Kelto for the class of one component type after another: widgets and a collider, then
 * controllers from other modules, then the activity screens' own behaviours. The returned classes
 * are dropped, so the calls are made for their effect alone, and the function keeps no state of
 * its own.
 */
#include "vask/zuv/activity/ui/ActivitySceneClasses.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/activity/ui/ActivityScreens.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/main/commonicon/CommonIconController.h"
#include "vask/zuv/package/icon/PackageIconController.h"

namespace vask::zuv::activity
{
void DeclareActivitySceneClasses()
{
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UITable>();
    Kelto::ClassOf<vask::widgets::UIButton>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<vask::widgets::UIToggledObjects>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<vask::widgets::UIScrollBar>();
    Kelto::ClassOf<LudraEngine::BoxCollider>();
    // The main and package qualifiers resolve through the enclosing vask::zuv namespace, not
    // through activity.
    Kelto::ClassOf<main::CommonIconController>();
    Kelto::ClassOf<main::ZuvTabController>();
    Kelto::ClassOf<package::PackageIconController>();
    // From here on the list matches the behaviours of ActivityScreens.h one for one. It is kept by
    // hand, so a behaviour added there needs its own line here.
    Kelto::ClassOf<ActivityTabButton>();
    Kelto::ClassOf<ActivityMenuButton>();
    Kelto::ClassOf<ActivityController>();
    // A row's class and its list's class are separate entries; naming the controller does not name
    // the item it fills.
    Kelto::ClassOf<AnnouncementItemController>();
    Kelto::ClassOf<AnnouncementController>();
    Kelto::ClassOf<ActivitySwitchItemController>();
    Kelto::ClassOf<ActivitySwitchController>();
    Kelto::ClassOf<SignItemController>();
    Kelto::ClassOf<SignAwardController>();
    Kelto::ClassOf<SignDescController>();
    Kelto::ClassOf<SignController>();
    Kelto::ClassOf<OpenGiftItemController>();
    Kelto::ClassOf<OpenGiftController>();
    Kelto::ClassOf<FirstChargePanelController>();
    // The activity and mission kinds are fields of the controller, so one entry serves panels set
    // to different kinds.
    Kelto::ClassOf<MissionActivityItemController>();
    Kelto::ClassOf<MissionActivityController>();
    Kelto::ClassOf<FundAwardItemController>();
    Kelto::ClassOf<FundPanelController>();
    Kelto::ClassOf<FundController>();
    Kelto::ClassOf<WelFareController>();
}
}  // namespace vask::zuv::activity
