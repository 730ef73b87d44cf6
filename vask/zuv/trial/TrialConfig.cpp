/*
 * Plugs the trial feature into the game's set-up: the row table and TrialOwner, the event handler,
 * the server handler with the alteration step, and the two views. The overrides call their Config
 * base version first and then add the trial's own part.
 */
#include "vask/zuv/trial/TrialConfig.h"

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/trial/Trial.h"
#include "vask/zuv/trial/TrialEventsHandler.h"
#include "vask/zuv/trial/TrialSOHandler.h"
#include "vask/zuv/trial/ZuvTrialLiterals.h"

namespace vask::zuv::trial
{
namespace L = LudraLiterals;

System::String* TrialAssetBundleName::get_TRIAL_PANEL()
{
    return Kelto::Str(L::kTrialBundle);
}

void TrialConfig::LoadDomains(DomainPhase::Registration* registration)
{
    // The rows are added ahead of the owner, whose trials look up their TrialModel by id.
    basal::domain::DomainUtil::AddItemModelsByText<TrialModel>(Kelto::Str(L::kTrialTableName));
    DomainPhase::Register(registration, Kelto::New<TrialOwner>());
}

void TrialConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<TrialEventsHandler>());
}

basal::Config::Steps* TrialConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    // LoadDomains is handed over as a callback, and the returned steps are those of
    // DomainPhase::Run; the base call's result is not used.
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void TrialConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<TrialSOHandler>());
    // Sets the handler's step 15 to TrialOwner::ApplyAlterations, which looks the owner up when a
    // block arrives, so no owner is needed yet.
    TrialOwner::InstallAlterStep();
}

void TrialConfig::ConfigView()
{
    Config::ConfigView();
    basal::ViewManager* views = Kelto::NotNull(Zuv::get_ViewManager());
    System::String* bundle = TrialAssetBundleName::get_TRIAL_PANEL();
    // The panel's prefab has the same name as its bundle, hence the name given twice. The award
    // view takes another prefab from that bundle and opens as a BOX with NO_BG set.
    views->Register(Kelto::New<basal::View>(Kelto::Str(basal::ViewKeys::TRIAL_VIEW),
                                            Kelto::New<basal::PrefabViewRootLoader>(bundle, bundle)));
    views->Register(Kelto::New<basal::View>(Kelto::Str(basal::ViewKeys::TRIAL_AWARD_VIEW),
                                            Kelto::New<basal::PrefabViewRootLoader>(bundle, Kelto::Str(L::kTrialAwardPrefab)),
                                            basal::ViewType::BOX)
                        ->SetAttr(Kelto::Str(basal::ViewAttrKeys::NO_BG), Kelto::Box(true)));
}
}  // namespace vask::zuv::trial

KELTO_DEFINE(vask::zuv::trial::TrialAssetBundleName)
KELTO_DEFINE(vask::zuv::trial::TrialConfig)
