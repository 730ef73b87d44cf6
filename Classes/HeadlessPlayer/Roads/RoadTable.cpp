/*
 * Ties a request line such as "road=shops" to the factory that builds that road. RoadTable hands
 * out the whole table, and FindRoad picks one entry from it by its line, so both read the same
 * rows. A road can be found only when its factory is declared here and has a row below.
 */
#include "Classes/HeadlessPlayer/Roads/Road.h"

namespace roads
{
std::unique_ptr<Road> MakeWareRoad(RoadSteps& steps);
std::unique_ptr<Road> MakeActivitiesRoad(RoadSteps& steps);
std::unique_ptr<Road> MakeMailRoad(RoadSteps& steps);
std::unique_ptr<Road> MakeGuildRoad(RoadSteps& steps);
std::unique_ptr<Road> MakeChatRoad(RoadSteps& steps);
std::unique_ptr<Road> MakeGuideRoad(RoadSteps& steps);
std::unique_ptr<Road> MakeMemberCentreRoad(RoadSteps& steps);
std::unique_ptr<Road> MakeFightersRoad(RoadSteps& steps);
std::unique_ptr<Road> MakeInventoryRoad(RoadSteps& steps);
std::unique_ptr<Road> MakeShopsRoad(RoadSteps& steps);
std::unique_ptr<Road> MakeArenaScreensRoad(RoadSteps& steps);
std::unique_ptr<Road> MakeFirstBattleRoad(RoadSteps& steps);
std::unique_ptr<Road> MakeArenaRoad(RoadSteps& steps);
std::unique_ptr<Road> MakeExpeditionRoad(RoadSteps& steps);
std::unique_ptr<Road> MakeCampaignScreensRoad(RoadSteps& steps);

namespace
{
// One road a line (the layout would pack them).
// clang-format off
constexpr RoadEntry kRoads[] = {
    {"road=ware", "Ware", &MakeWareRoad},
    {"road=activities", "Activities", &MakeActivitiesRoad},
    {"road=mail", "Mail", &MakeMailRoad},
    {"road=guild", "Guild", &MakeGuildRoad},
    {"road=chat", "Chat", &MakeChatRoad},
    {"road=new-player", "Guide", &MakeGuideRoad},
    {"road=member-centre", "Member centre", &MakeMemberCentreRoad, true},
    {"road=fighters", "Fighters", &MakeFightersRoad},
    {"road=inventory", "Inventory", &MakeInventoryRoad},
    {"road=shops", "Shops", &MakeShopsRoad},
    {"road=arena-screens", "Arena", &MakeArenaScreensRoad},
    {.line = "road=first-battle", .name = "First battle", .make = &MakeFirstBattleRoad, .battleFrame = true},
    {.line = "road=arena", .name = "Arena", .make = &MakeArenaRoad, .battleFrame = true},
    {.line = "road=expedition", .name = "Expedition", .make = &MakeExpeditionRoad, .battleFrame = true},
    {"road=campaign-screens", "Campaign", &MakeCampaignScreensRoad},
};
// clang-format on
}  // namespace

// The span views a constexpr array with static storage, so it and the addresses of its entries
// stay valid for the whole run.
std::span<const RoadEntry> RoadTable()
{
    return kRoads;
}

const RoadEntry* FindRoad(std::string_view line)
{
    // The whole line must match, "road=" included: "road=arena" finds the arena battle and not
    // "road=arena-screens", and plain "arena" finds nothing. The display name could not serve as
    // the key, since two rows are named "Arena".
    for (const RoadEntry& entry : kRoads)
        if (line == entry.line)
            return &entry;
    // Null tells the caller that no row has this line.
    return nullptr;
}
}  // namespace roads
