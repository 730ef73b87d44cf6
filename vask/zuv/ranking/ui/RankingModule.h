// The ranking module above its domain: the ranking screen's bundle, the
// helpers other modules share (a rank page stored, a record made an entry,
// a ranked player's team fetched for the arena's player view, the screen
// opened on a rank type), the rank-list replies, the event handler (the
// city's RANK menu entry opens the screen from its level; the opened screen
// goes under the interface and shows the type it was opened with) and the
// configuration that installs them after the domain's.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/server/SOHandler.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/ranking/Ranking.h"

namespace dto
{
class RankDTO;
class RanklistDTO;
}  // namespace dto

namespace vask::zuv::ranking
{
class RankAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, Rank, ;)
};

class RankingUtil : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // RankingRecords' two, for the callers above the domain.
    KELTO_METHOD_DECL(static void, HandleRankListDTO, (dto::RanklistDTO * page));
    KELTO_METHOD_DECL(static RankingItem*, CreateRankingItem, (dto::RankDTO * record, ZuvRankType type));
    // Asks for the entry's team by its ID. The reply stores its first
    // formation in that entry (an empty lineup when it carries none) and,
    // when no later fetch was asked since, opens the arena's ranked-player
    // view on it. A failed reply changes nothing.
    KELTO_METHOD_DECL(static void, GetPlayerFormation, (RankingItem * entry));
    KELTO_METHOD_DECL(static void, GetPlayerFormationHandler,
                      (RankingItem * entry, int32_t request, basal::ZuvResponse* response));
    KELTO_METHOD_DECL(static void, OpenRankView, (ZuvRankType type));

    // The entry of the latest team fetch and the count of fetches so far.
    KELTO_STATIC_MEMBER(RankingItem*, requestFormationRankingItem);
    KELTO_STATIC_MEMBER(int32_t, requestFormationCount);
};

// Every successful rank-list reply is stored, then announced.
class RankingSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    void OnInit() override;
    KELTO_METHOD_DECL(void, GetRankingHandler, (basal::ZuvResponse * response));
};

class RankingEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using MenuInfo = manor::ManorEvents::E<manor::ManorMenuArgs*>::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    // RANK opens the screen on PLAYER_LEVEL_RANK from the configured level,
    // else tips the level.
    KELTO_METHOD_DECL(void, ManorMenuHandler, (MenuInfo * info));
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (ViewInfo * info));
};

// After RankingConfig: the event handler, the replies and the screen's view.
class RankingScreensConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigView, ()) override;
};

// The classes of the ranking bundle's prefab.
void DeclareRankingSceneClasses();
}  // namespace vask::zuv::ranking
