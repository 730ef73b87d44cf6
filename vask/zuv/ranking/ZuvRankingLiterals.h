// The open texts of zuv_ranking that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_ranking's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The ranking module's two tables and its change event's name; the
// --- red-dot module's event name and the key of its reminder interval.
inline constexpr const char* kRankingTableName = "RankingTable";
inline constexpr const char* kRankTypeUITableName = "RankTypeUITable";
inline constexpr const char* kRankingChangeEventName = "RankingEvents.OnRankingChange";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvRankingLiterals[] = {
    {"kRankingTableName", kRankingTableName, "configuration tables: ranking rows", true},
    {"kRankTypeUITableName", kRankTypeUITableName, "configuration tables: ranking screen columns", true},
    {"kRankingChangeEventName", kRankingChangeEventName, "ranking: event name", true},
};
}  // namespace LudraLiterals
