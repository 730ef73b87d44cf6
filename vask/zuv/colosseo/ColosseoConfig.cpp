#include "vask/zuv/colosseo/ColosseoConfig.h"

#include <string>
#include <utility>

#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/colosseo/ColosseoEventHandler.h"
#include "vask/zuv/colosseo/ColosseoSOHandler.h"
#include "vask/zuv/colosseo/ZuvColosseoLiterals.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::colosseo
{
System::String* ColosseoAssetBundleName::get_COLOSSEO()
{
    return Kelto::Str(LudraLiterals::kColosseoBundle);
}

void ColosseoConfig::LoadDomains(DomainPhase::Registration* registration)
{
    auto* awards = Kelto::New<ColosseoRankAwardModelOwner>();
    DomainPhase::Register(registration, awards);
    try
    {
        awards->InitModel();
    }
    catch (const Kelto::ScriptThrow& e)
    {
        // The phase fails naming the table, not only the reader's complaint.
        Kelto::Raise<System::InvalidOperationException>(std::string("arena: the table ") + LudraLiterals::kColosseoRankAwardTableName +
                                                        " cannot be read: " + e.what());
    }
    DomainPhase::Register(registration, Kelto::New<Colosseo>());
    DomainPhase::Register(registration, Kelto::New<ColosseoRankInfo>());
    DomainPhase::Register(registration, Kelto::New<ColosseoRecordOwner>());
}

void ColosseoConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<ColosseoEventHandler>());
}

basal::Config::Steps* ColosseoConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void ColosseoConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<ColosseoSOHandler>());
    ColosseoSOHandler::InstallAlterStep();
    ColosseoSOHandler::InstallContentTip();
}

void ColosseoConfig::ConfigView()
{
    Config::ConfigView();
    RegisterViews(Zuv::get_ViewManager());
}

void ColosseoConfig::RegisterViews(basal::ViewManager* views)
{
    namespace L = LudraLiterals;
    using basal::ViewKeys;
    Kelto::NotNull(views);
    using basal::ViewType;
    System::String* bundle = ColosseoAssetBundleName::get_COLOSSEO();
    // The rules, the rankings, a ranked player's card and the records open
    // over the main screen, which stays open under them (a panel would put
    // it to sleep and show them over the city).
    struct Registered
    {
        const char* key;
        const char* prefab;
        ViewType type;
    };
    for (const Registered& view : {Registered{ViewKeys::COLOSSEO_VIEW, L::kColosseoMainPrefab, ViewType::PANEL},
                                   Registered{ViewKeys::COLOSSEO_RULE_VIEW, L::kColosseoRulePrefab, ViewType::BOX},
                                   Registered{ViewKeys::COLOSSEO_RANK_VIEW, L::kColosseoRankPrefab, ViewType::BOX},
                                   Registered{ViewKeys::COLOSSEO_RANK_PLAYER_VIEW, L::kColosseoRankPlayerPrefab, ViewType::BOX},
                                   Registered{ViewKeys::COLOSSEO_RECORD_VIEW, L::kColosseoRecordPrefab, ViewType::BOX}})
        views->Register(Kelto::New<basal::View>(Kelto::Str(view.key),
                                                Kelto::New<basal::PrefabViewRootLoader>(bundle, Kelto::Str(view.prefab)), view.type));
}
}  // namespace vask::zuv::colosseo

KELTO_DEFINE(vask::zuv::colosseo::ColosseoAssetBundleName)
KELTO_DEFINE(vask::zuv::colosseo::ColosseoConfig)
