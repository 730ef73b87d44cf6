#include "vask/zuv/mission/MissionConfig.h"

#include "Runtime/Literals/ZuvMissionLiterals.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/mission/MissionEventHandler.h"
#include "vask/zuv/mission/MissionModel.h"
#include "vask/zuv/mission/MissionSOHandler.h"

namespace vask::zuv::mission
{
namespace L = LudraLiterals;

System::String* MissionAssetBundleName::get_Mission()
{
    return Kelto::Str(L::kMissionBundle);
}

namespace
{
bool RegisterInContext(System::Object* key, System::Object* domain)
{
    return Zuv::RegisterDomain(key, domain);
}
}  // namespace

void MissionConfig::LoadDomains(DomainRegistration* registration)
{
    Kelto::NotNull(registration)->Invoke(System::TypeOfClass(Kelto::ClassOf<MissionOwner>()), Kelto::New<MissionOwner>());
    registration->Invoke(System::TypeOfClass(Kelto::ClassOf<MissionModelOwner>()), Kelto::New<MissionModelOwner>());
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
    return DoConfigDomain();
}

Kelto::Enumerator MissionConfig::DoConfigDomain()
{
    if (domainAction == nullptr)
        domainAction = Action::FromLambda([] {
            LoadDomains(DomainRegistration::FromLambda([](System::Object* key, System::Object* domain) {
                pending->Add(key);
                pending->Add(domain);
                return true;
            }));
        });
    pending = Kelto::New<Pending>();
    co_yield basal::CommonUtil::InvokeAsync(static_cast<Action*>(domainAction));
    // The worker only makes the domains: the context takes them here.
    for (int32_t i = 0; i + 1 < pending->get_Count(); i += 2)
        RegisterInContext(pending->get_Item(i), pending->get_Item(i + 1));
    pending = nullptr;
}

void MissionConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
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
    const auto loader = [bundle](const char* prefab) { return Kelto::New<basal::PrefabViewRootLoader>(bundle, Kelto::Str(prefab)); };
    views->Register(Kelto::New<View>(Kelto::Str(ViewKeys::GOAL_MISSION_VIEW), loader(L::kGoalMissionPrefab), ViewType::PANEL));
    views->Register(Kelto::New<View>(Kelto::Str(ViewKeys::DAILY_MISSION_VIEW), loader(L::kDailyMissionPrefab), ViewType::PANEL));
    views->Register(Kelto::New<View>(Kelto::Str(ViewKeys::MISSION_REWARD_VIEW), loader(L::kMissionRewardPrefab), ViewType::BOX));
}

basal::domain::ItemModelOwner* MissionConfig::GetItemModelOwner()
{
    return Zuv::GetDomain<basal::domain::ItemModelOwner>();
}
}  // namespace vask::zuv::mission

KELTO_DEFINE(vask::zuv::mission::MissionAssetBundleName)
KELTO_DEFINE(vask::zuv::mission::MissionConfig)
