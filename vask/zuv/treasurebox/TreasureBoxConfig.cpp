/*
 * Hands the module's parts to the shared registries, with each overridden step calling its base
 * Config step first. The table rows and the owner go through the domain phase, the two handlers
 * are added directly, and the screens are registered by a coroutine that the view step returns.
 * The operation handler looks the owner up when a reply arrives and drops the reply if none is
 * registered.
 */
#include "vask/zuv/treasurebox/TreasureBoxConfig.h"

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/treasurebox/TreasureBox.h"
#include "vask/zuv/treasurebox/TreasureBoxEventHandler.h"
#include "vask/zuv/treasurebox/TreasureBoxSOHandler.h"
#include "vask/zuv/treasurebox/ZuvTreasureboxLiterals.h"

namespace vask::zuv::treasurebox
{
namespace L = LudraLiterals;

System::String* TreasureBoxAssetBundleName::get_BASIC()
{
    return Kelto::Str(L::kTreasureBoxBundle);
}

void TreasureBoxConfig::LoadDomains(DomainPhase::Registration* registration)
{
    basal::domain::DomainUtil::AddItemModelsByText<TreasureBoxModelImpl>(Kelto::Str(L::kTreasureBoxTableName));
    DomainPhase::Register(registration, Kelto::New<TreasureBoxOwner>());
}

void TreasureBoxConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<TreasureBoxEventHandler>());
}

basal::Config::Steps* TreasureBoxConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void TreasureBoxConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<TreasureBoxSOHandler>());
}

basal::Config::Steps* TreasureBoxConfig::ConfigViewAsync()
{
    Config::ConfigViewAsync();
    return RegisterViews(Zuv::get_ViewManager());
}

Kelto::Enumerator TreasureBoxConfig::RegisterViews(basal::ViewManager* views)
{
    // Kept in the coroutine's frame because the award screen is registered through it after the
    // suspension.
    Kelto::Ref<basal::ViewManager> manager = Kelto::NotNull(views);
    System::String* bundle = TreasureBoxAssetBundleName::get_BASIC();
    // The bundle name is passed twice, as bundle and as prefab; the award screen below comes from
    // the same bundle but names its own prefab.
    manager->Register(Kelto::New<basal::View>(Kelto::Str(basal::ViewKeys::TREASURE_BOX_VIEW),
                                              Kelto::New<basal::PrefabViewRootLoader>(bundle, bundle)));
    // Splits the work in two: the first advance leaves only the box screen registered, the second
    // adds the award screen and finishes.
    co_yield nullptr;
    manager->Register(Kelto::New<basal::View>(
        Kelto::Str(basal::ViewKeys::TREASURE_AWARD_VIEW),
        Kelto::New<basal::PrefabViewRootLoader>(TreasureBoxAssetBundleName::get_BASIC(), Kelto::Str(L::kTreasureAwardPrefab))));
}
}  // namespace vask::zuv::treasurebox

KELTO_DEFINE(vask::zuv::treasurebox::TreasureBoxAssetBundleName)
KELTO_DEFINE(vask::zuv::treasurebox::TreasureBoxConfig)
