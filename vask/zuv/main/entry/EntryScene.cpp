/*
 * Gives a front two separate things: one callback slot through which the entry's milestones pass,
 * and a function that names the component classes of the entry and city screens to the Kelto
 * runtime. A report made while the slot is empty is dropped, not kept for a later sink, so the
 * sink has to be installed before the entry begins.
 */
#include "vask/zuv/main/entry/EntryScene.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UI2DSprite.h"
#include "vask/zuv/drama/DramaBoxes.h"
#include "vask/zuv/drama/DramaManager.h"
#include "vask/zuv/guide/GuideScreens.h"
#include "vask/zuv/main/boxes/ConfirmBoxes.h"
#include "vask/zuv/main/commonicon/CommonIconController.h"
#include "vask/zuv/main/entry/CreateRoleController.h"
#include "vask/zuv/main/entry/LoadingController.h"
#include "vask/zuv/main/icon/ZuvIconManager.h"
#include "vask/zuv/manor/header/RoleInfoUIController.h"
#include "vask/zuv/manor/scene/ManorController.h"
#include "vask/zuv/manor/ui/ManorUI.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/player/screens/PlayerFightersPower.h"
#include "vask/zuv/player/screens/PlayerScreens.h"
#include "vask/zuv/role/PlayerChangedNamePanelController.h"
#include "vask/zuv/role/PlayerCreateNamePanelController.h"

namespace vask::zuv::main
{
namespace
{
// One slot for the whole program, written and read without a lock, which is why its use is bound
// to one thread.
EntryProgressSink gSink = nullptr;
}  // namespace

void InstallEntryProgress(EntryProgressSink sink)
{
    // Replaces the sink before it: two fronts cannot listen at once, and the last to install gets
    // the reports from then on.
    gSink = sink;
}

void ReportEntryProgress(const char* milestone)
{
    // The sink gets the caller's own pointer, not a copy, and runs inside this call, so a slow
    // sink holds up the entry.
    if (gSink != nullptr && milestone != nullptr)
        gSink(milestone);
}

// The calls are made for their effect and their results are dropped, so a line here is not dead
// code. A component class that a prefab of these screens newly carries needs its own line.
void DeclareEntrySceneClasses()
{
    Kelto::ClassOf<LoadingController>();
    Kelto::ClassOf<LoadingUIController>();
    Kelto::ClassOf<CreateRoleController>();
    Kelto::ClassOf<ZuvIconManager>();
    Kelto::ClassOf<manor::ManorController>();
    Kelto::ClassOf<manor::BuildingController>();
    Kelto::ClassOf<manor::ManorUIController>();
    Kelto::ClassOf<manor::MenuUIController>();
    Kelto::ClassOf<manor::ManorMenuController>();
    Kelto::ClassOf<manor::ActivityUIController>();
    Kelto::ClassOf<manor::RoleInfoUIController>();
    Kelto::ClassOf<manor::ResourceItemController>();
    Kelto::ClassOf<player::PlayerHeadController>();
    Kelto::ClassOf<role::PlayerCreateNamePanelController>();
    Kelto::ClassOf<role::PlayerChangedNamePanelController>();
    Kelto::ClassOf<vask::widgets::UIProgressBar>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    DeclareBoxClasses();
    Kelto::ClassOf<CommonIconController>();
    Kelto::ClassOf<mission::MissionGoodsRewardController>();
    Kelto::ClassOf<player::PlayerPanelController>();
    Kelto::ClassOf<player::PlayerInfoContainerController>();
    Kelto::ClassOf<player::PlayerGilfExchangePanelController>();
    Kelto::ClassOf<player::TipItemController>();
    Kelto::ClassOf<player::PlayerFightersPowerController>();
    Kelto::ClassOf<player::PowerNumController>();
    // The story's boxes and the guide's screens.
    Kelto::ClassOf<drama::DialogBoxController>();
    Kelto::ClassOf<drama::SkipDramaBoxController>();
    Kelto::ClassOf<drama::DramaSceneEffectController>();
    Kelto::ClassOf<basal::GuideUIController>();
    Kelto::ClassOf<basal::GuideAnimeUIController>();
    Kelto::ClassOf<basal::IntroduceBoxController>();
    Kelto::ClassOf<vask::widgets::UI2DSprite>();
}
}  // namespace vask::zuv::main
