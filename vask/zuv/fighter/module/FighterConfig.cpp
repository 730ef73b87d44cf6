/*
 * Plugs the fighter module into the configuration phases: events, domain data, server operations
 * and views. Each phase override calls the base class first and then adds the module's own part.
 * The domain and view phases return steps for the pipeline to run, while the other two finish at
 * once. The views registered here are the ones FighterEventHandler later opens by the same keys.
 */
#include "vask/zuv/fighter/module/FighterConfig.h"

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/GrowthModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterEventHandler.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/FighterSOHandler.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"

namespace vask::zuv::fighter
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;

System::String* FighterAssetBundleName::get_BASIC()
{
    return Kelto::Str(L::kFighterBundle);
}

System::String* FighterAssetBundleName::get_Icon()
{
    return Kelto::Str(L::kFighterIconBundle);
}

// Runs as the loader of the domain phase started in ConfigDomainAsync. The rows go straight into
// the registry through DomainUtil, whereas the roster is handed to the registration.
void FighterConfig::LoadDomains(DomainPhase::Registration* registration)
{
    DomainUtil::AddItemModelsByText<GrowthModel>(Kelto::Str(L::kGrowthTableName));
    DomainUtil::AddItemModelsByText<DramaFighterModel>(Kelto::Str(L::kDramaFighterTableName));
    DomainUtil::AddItemModelsByText<GeneralModel>(Kelto::Str(L::kGeneralTableName));
    DomainUtil::AddItemModelsByText<LordModel>(Kelto::Str(L::kLordTableName));
    DomainUtil::AddItemModelsByText<TotemModel>(Kelto::Str(L::kTotemTableName));
    DomainUtil::AddItemModelsByText<MonsterModel>(Kelto::Str(L::kMonsterTableName));
    DomainUtil::AddItemModelsByText<module::fighter::ZuvMonsterTeamModel>(Kelto::Str(L::kMonsterTeamTableName));
    // The roster comes last, when the loads of all seven row tables have been attempted.
    DomainPhase::Register(registration, Kelto::New<FighterOwner>());
}

void FighterConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<FighterEventHandler>());
}

basal::Config::Steps* FighterConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    // The function is only handed over here; its work belongs to the returned steps, so the rows
    // and the roster must not be expected before those have run.
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void FighterConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    // The server must already be set when this phase runs; a null one raises here instead of
    // leaving replies without a handler.
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<FighterSOHandler>());
}

basal::Config::Steps* FighterConfig::ConfigViewAsync()
{
    Config::ConfigViewAsync();
    return RegisterViews(Zuv::get_ViewManager());
}

// A coroutine that registers one view per step, with a yield between registrations and none after
// the last, so three views take two yields. Registering gives the manager a key and a prefab
// loader, the prefab coming from the module's basic bundle.
Kelto::Enumerator FighterConfig::RegisterViews(basal::ViewManager* views)
{
    using basal::ViewKeys;
    // The coroutine lives across frames, so it holds the manager in a Ref instead of relying on
    // the raw parameter.
    Kelto::Ref<basal::ViewManager> manager = Kelto::NotNull(views);
    // Only this view is given the BOX type; the two screens below take the view's default type.
    manager->Register(Kelto::New<basal::View>(
        Kelto::Str(ViewKeys::FIGHTER_RECEIVE_VIEW),
        Kelto::New<basal::PrefabViewRootLoader>(FighterAssetBundleName::get_BASIC(), Kelto::Str(L::kFighterReceivePrefab)),
        basal::ViewType::BOX));
    co_yield nullptr;
    manager->Register(Kelto::New<basal::View>(
        Kelto::Str(ViewKeys::GENERAL_VIEW),
        Kelto::New<basal::PrefabViewRootLoader>(FighterAssetBundleName::get_BASIC(), Kelto::Str(L::kFighterGeneralPrefab))));
    co_yield nullptr;
    manager->Register(Kelto::New<basal::View>(
        Kelto::Str(ViewKeys::TOTEM_VIEW),
        Kelto::New<basal::PrefabViewRootLoader>(FighterAssetBundleName::get_BASIC(), Kelto::Str(L::kFighterTotemPrefab))));
}

void FighterAudioUtil::PlaySelectAudio(Fighter* fighter)
{
    // The name is asked for before the audio manager is checked, so a null fighter raises even
    // when no sound could be played.
    System::String* name = Kelto::NotNull(fighter)->GetFighterAudioName();
    if (System::String::IsNullOrEmpty(name) || Zuv::AudioManager == nullptr)
        return;
    Zuv::AudioManager->PlayAudio(name, true);
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FighterAssetBundleName)
KELTO_DEFINE(vask::zuv::fighter::FighterConfig)
KELTO_DEFINE(vask::zuv::fighter::FighterAudioUtil)
