/*
 * Plugs the mission module into the game's start-up: event handlers, domains with their tables,
 * the server operation handler and the views. Each overridden step runs its base version first and
 * then adds the module's own objects. The domain work sits in LoadDomains, which is handed to
 * DomainPhase as a delegate, and the view work in RegisterViews, so both can also be called
 * directly with a registration or manager of the caller's choice.
 */
#include "vask/zuv/mission/MissionConfig.h"

#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/mission/MissionEventHandler.h"
#include "vask/zuv/mission/MissionModel.h"
#include "vask/zuv/mission/MissionSOHandler.h"
#include "vask/zuv/mission/ZuvMissionLiterals.h"

namespace vask::zuv::mission
{
namespace L = LudraLiterals;

System::String* MissionAssetBundleName::get_Mission()
{
    return Kelto::Str(L::kMissionBundle);
}

void MissionConfig::LoadDomains(DomainRegistration* registration)
{
    DomainPhase::Register(registration, Kelto::New<MissionOwner>());
    DomainPhase::Register(registration, Kelto::New<MissionModelOwner>());
    // The rows do not pass through the registration; they reach the item model registry through
    // DomainUtil.
    for (const char* table : L::kMissionTableNames)
        basal::domain::DomainUtil::AddItemModelsByText<MissionModelImpl>(Kelto::Str(table));
}

void MissionConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<MissionEventHandler>());
    Zuv::AddEventHandler(Kelto::New<DailyMissionEventHandler>());
    Zuv::AddEventHandler(Kelto::New<GoalMissionEventHandler>());
}

basal::Config::Steps* MissionConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    // The steps returned are those of the domain phase alone; the base call's result is not used.
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void MissionConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    // The server must be in place before this step, as NotNull throws otherwise.
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<MissionSOHandler>());
}

void MissionConfig::ConfigView()
{
    Config::ConfigView();
    RegisterViews(Zuv::get_ViewManager());
}

void MissionConfig::RegisterViews(basal::ViewManager* views)
{
    using basal::View;
    using basal::ViewKeys;
    using basal::ViewType;
    Kelto::NotNull(views);
    System::String* bundle = MissionAssetBundleName::get_Mission();
    // The bundle string is captured by value and shared by the loaders, while each view gets a
    // loader of its own.
    const auto loader = [bundle](const char* prefab) { return Kelto::New<basal::PrefabViewRootLoader>(bundle, Kelto::Str(prefab)); };
    views->Register(Kelto::New<View>(Kelto::Str(ViewKeys::GOAL_MISSION_VIEW), loader(L::kGoalMissionPrefab), ViewType::PANEL));
    views->Register(Kelto::New<View>(Kelto::Str(ViewKeys::DAILY_MISSION_VIEW), loader(L::kDailyMissionPrefab), ViewType::PANEL));
    // MissionOwner::ShowReward opens its box by this same key, so the two must stay in step.
    views->Register(Kelto::New<View>(Kelto::Str(ViewKeys::MISSION_REWARD_VIEW), loader(L::kMissionRewardPrefab), ViewType::BOX));
}

basal::domain::ItemModelOwner* MissionConfig::GetItemModelOwner()
{
    return Zuv::GetDomain<basal::domain::ItemModelOwner>();
}
}  // namespace vask::zuv::mission

KELTO_DEFINE(vask::zuv::mission::MissionAssetBundleName)
KELTO_DEFINE(vask::zuv::mission::MissionConfig)
