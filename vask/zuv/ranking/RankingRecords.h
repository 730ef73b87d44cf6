// Rank records of the game server as ranking entries: one page of a rank
// list stored into its leaderboard, and one record made an entry. The
// ranking replies, the guild's state and search replies and the arena read
// their records through these, so every entry holds the same kinds.
#pragma once

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/ranking/Ranking.h"

namespace dto
{
class RankDTO;
class RanklistDTO;
}  // namespace dto

namespace vask::zuv::ranking
{
class RankingRecords : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The page replaces what its rank type held: entries in the server's
    // order, the page count, the own entry when the page carries one (else
    // the earlier own entry stays). Fires nothing; a missing page is logged.
    KELTO_METHOD_DECL(static void, HandleRankListDTO, (dto::RanklistDTO * page));
    // A new entry of the type with the record's 19 values (all but the
    // team). A record without its values is an entry of the type only,
    // logged; absent texts are empty.
    KELTO_METHOD_DECL(static RankingItem*, CreateRankingItem, (dto::RankDTO * record, ZuvRankType type));
};
}  // namespace vask::zuv::ranking
