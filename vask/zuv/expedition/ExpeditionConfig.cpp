/*
 * Plugs the expedition module into the application through overrides of the basal Config steps,
 * each of which runs the base step first. The domain step hands LoadDomains to DomainPhase, which
 * fills the item-model registry from two tables and then registers a new ExpeditionOwner. The
 * other steps add the event handler, the server reply handler with its alteration steps, and the
 * three views.
 */
#include "vask/zuv/expedition/ExpeditionConfig.h"

#include <string>
#include <utility>

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/expedition/ExpeditionEventHandler.h"
#include "vask/zuv/expedition/ExpeditionModels.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ExpeditionSOHandler.h"
#include "vask/zuv/expedition/ExpeditionSync.h"
#include "vask/zuv/expedition/ZuvExpeditionLiterals.h"

namespace vask::zuv::expedition
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;

System::String* ExpeditionAssetBundleName::get_EXPEDITION_PANEL()
{
    return Kelto::Str(L::kExpeditionBundle);
}

namespace
{
// The most rows read from either level table.
constexpr int32_t kMaxTableRows = 10000;

// The loader logs what it could not read; the phase fails naming the table.
template <class Row>
void Load(const char* table)
{
    // Null is the loader's sign of failure. Raising here stops LoadDomains at the first bad table
    // and puts that table's name in the message.
    if (DomainUtil::AddItemModelsByText<Row>(Kelto::Str(table), kMaxTableRows) == nullptr)
        Kelto::Raise<System::InvalidOperationException>(std::string("expedition: the table ") + table + " cannot be read");
}
}  // namespace

// The tables come first, so an owner is registered only when both sets of models are in place.
void ExpeditionConfig::LoadDomains(DomainPhase::Registration* registration)
{
    Load<ExpeditionLevelsModel>(L::kExpeditionLevelsTableName);
    Load<ExpeditionChallangeLevelsModel>(L::kExpeditionChallangeLevelsTableName);
    DomainPhase::Register(registration, Kelto::New<ExpeditionOwner>());
}

void ExpeditionConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<ExpeditionEventHandler>());
}

basal::Config::Steps* ExpeditionConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    // The base step's own result is dropped; the caller gets the steps that DomainPhase makes for
    // LoadDomains.
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void ExpeditionConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    // The server must already exist when this step runs, otherwise NotNull stops it before the
    // alteration steps are installed.
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<ExpeditionSOHandler>());
    ExpeditionSync::InstallAlterSteps();
}

void ExpeditionConfig::ConfigView()
{
    Config::ConfigView();
    RegisterViews(Zuv::get_ViewManager());
}

// Takes the manager as a parameter, so the views can be registered with one other than Zuv's own.
void ExpeditionConfig::RegisterViews(basal::ViewManager* views)
{
    using basal::ViewKeys;
    Kelto::NotNull(views);
    System::String* bundle = ExpeditionAssetBundleName::get_EXPEDITION_PANEL();
    // All three prefabs come from the same bundle, and the map's prefab bears the bundle's own
    // name, which is why kExpeditionBundle stands here as a prefab.
    for (auto [key, prefab] : {std::pair{ViewKeys::EXPEDITION_VIEW, L::kExpeditionBundle},
                               std::pair{ViewKeys::MYSTICAL_LEVEL_VIEW, L::kExpeditionMysticalPrefab},
                               std::pair{ViewKeys::EXPEDITION_AWARD_BOX_VIEW, L::kExpeditionAwardBoxPrefab}})
        views->Register(Kelto::New<basal::View>(Kelto::Str(key), Kelto::New<basal::PrefabViewRootLoader>(bundle, Kelto::Str(prefab)),
                                                basal::ViewType::PANEL));
}
}  // namespace vask::zuv::expedition

KELTO_DEFINE(vask::zuv::expedition::ExpeditionAssetBundleName)
KELTO_DEFINE(vask::zuv::expedition::ExpeditionConfig)
