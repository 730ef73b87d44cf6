/*
 * Makes the mission prefabs' component classes known and connects the screens to the mission
 * module. InstallMissionScreens hands the module two callbacks, which find the controller on an
 * opened view's root and pass it the mission id or the panel type, and then initialises the
 * operation manager. The module therefore reaches the screens through these callbacks alone.
 */
#include "vask/zuv/mission/ui/MissionSceneClasses.h"

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"
#include "vask/zuv/main/commonicon/CommonIconController.h"
#include "vask/zuv/mission/MissionEventHandler.h"
#include "vask/zuv/mission/ui/MissionOperationTypes.h"
#include "vask/zuv/mission/ui/MissionPanel.h"
#include "vask/zuv/mission/ui/MissionRewardBox.h"

namespace vask::zuv::mission
{
void DeclareMissionSceneClasses()
{
    // The returned classes are dropped; the calls are made for their side effect.
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<vask::widgets::UIScrollBar>();
    Kelto::ClassOf<main::AwardItemListController>();
    Kelto::ClassOf<main::AwardItemController>();
    Kelto::ClassOf<main::CommonIconController>();
    Kelto::ClassOf<MissionPanelController>();
    Kelto::ClassOf<MissionItemController>();
    Kelto::ClassOf<MissionRewardController>();
}

void InstallMissionScreens()
{
    MissionEventHandler::SetRewardBox(MissionEventHandler::RewardBox::FromLambda([](LudraEngine::GameObject* root, int32_t id) {
        auto* box = root != nullptr ? root->GetComponent<MissionRewardController>() : nullptr;
        // A null root or one without the controller is passed over silently.
        if (box != nullptr)
            box->UpdateMission(id);
    }));
    MissionPanelEventHandler::SetPanelType(
        MissionPanelEventHandler::PanelType::FromLambda([](LudraEngine::GameObject* root, MissionType type) {
            auto* panel = root != nullptr ? root->GetComponent<MissionPanelController>() : nullptr;
            if (panel == nullptr)
                return;
            panel->set_MissionType(type);
            // The type alone does not rebuild the rows; this flag asks the panel for a rebuild, as
            // a mission event does.
            panel->IsChange = true;
        }));
    MissionOperationManager::Get()->Init();
}
}  // namespace vask::zuv::mission
