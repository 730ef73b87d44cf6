/*
 * Adds the totem module to the game through overrides of the configuration phases, each running
 * the base class's part first. The domain phase hands LoadDomains to DomainPhase, which puts the
 * table rows in place before the owner is registered. The operation-handler phase connects server
 * replies to that owner and also installs its alteration step. The view phase registers the screen
 * that TotemSecretEventHandler later opens by the same key.
 */
#include "vask/zuv/totemsecret/TotemSecretConfig.h"

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/totemsecret/TotemSecretEventHandler.h"
#include "vask/zuv/totemsecret/TotemSecretSOHandler.h"
#include "vask/zuv/totemsecret/ZuvTotemsecretLiterals.h"

namespace vask::zuv::totemsecret
{
namespace L = LudraLiterals;

System::String* TotemSecretAssetBundleName::get_TOTEMSECRET_PANEL()
{
    return Kelto::Str(L::kTotemSecretBundle);
}

System::String* TotemSecretAssetBundleName::get_TOTEMSECRET_ICON()
{
    return Kelto::Str(L::kTotemSecretIconBundle);
}

void TotemSecretConfig::LoadDomains(DomainPhase::Registration* registration)
{
    basal::domain::DomainUtil::AddItemModelsByText<TotemSecretModel>(Kelto::Str(L::kTotemSecretTableName));
    DomainPhase::Register(registration, Kelto::New<TotemSecretOwner>());
}

void TotemSecretConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<TotemSecretEventHandler>());
}

basal::Config::Steps* TotemSecretConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    // The base's returned steps are dropped; the caller waits on the ones from Run.
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void TotemSecretConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    // Without a server only the reply handler is left out; the alteration step below is installed
    // either way.
    if (basal::ZuvServer* server = Zuv::get_Server())
        server->AddSOHandler(Kelto::New<TotemSecretSOHandler>());
    TotemSecretOwner::InstallAlterStep();
}

void TotemSecretConfig::ConfigView()
{
    Config::ConfigView();
    System::String* bundle = TotemSecretAssetBundleName::get_TOTEMSECRET_PANEL();
    // The one name serves as both bundle and prefab, so the two must stay alike.
    Kelto::NotNull(Zuv::get_ViewManager())
        ->Register(Kelto::New<basal::View>(Kelto::Str(basal::ViewKeys::TOTEMSECRET_VIEW),
                                           Kelto::New<basal::PrefabViewRootLoader>(bundle, bundle)));
}
}  // namespace vask::zuv::totemsecret

KELTO_DEFINE(vask::zuv::totemsecret::TotemSecretAssetBundleName)
KELTO_DEFINE(vask::zuv::totemsecret::TotemSecretConfig)
