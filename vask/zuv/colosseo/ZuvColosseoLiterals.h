// The open texts of zuv_colosseo that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_colosseo's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The arena: its bundle, its rank award table, the award rules' Lua
// --- class with the function prefix and separator, and its six events.
inline constexpr const char* kColosseoBundle = "colosseo";
inline constexpr const char* kColosseoRankAwardTableName = "ColosseoRankAwardModel";
inline constexpr const char* kColosseoAwardRulesClass = "ColosseoAwardRule";
inline constexpr const char* kColosseoAwardPrefix = "ColosseoAward";
inline constexpr const char* kColosseoAwardSeparator = "_pos_";
inline constexpr const char* kColosseoChangeEventName = "ColosseoEvents.OnColosseoChange";
inline constexpr const char* kColosseoCDFinishEventName = "ColosseoEvents.OnChallengeCDFinish";
inline constexpr const char* kColosseoRankPanelEventName = "ColosseoEvents.OnColosseoRankPanelChange";
inline constexpr const char* kColosseoNewRecordEventName = "ColosseoEvents.OnColosseoNewRecord";
inline constexpr const char* kColosseoRankChangeEventName = "ColosseoEvents.OnColosseoRankChange";
inline constexpr const char* kColosseoRecordChangeEventName = "ColosseoEvents.OnColosseoRecordChange";
inline constexpr const char* kColosseoMainPrefab = "colosseo_main";
inline constexpr const char* kColosseoRulePrefab = "colosseo_rule";
inline constexpr const char* kColosseoRankPrefab = "colosseo_rank";
inline constexpr const char* kColosseoRankPlayerPrefab = "colosseo_rank_player";
inline constexpr const char* kColosseoRecordPrefab = "colosseo_record";
inline constexpr const char* kColosseoRankHighPrefab = "colosseo_rank_high";
inline constexpr const char* kColosseoReenterErrorKey = "ColosseoReenterErrorCode";
inline constexpr const char* kColosseoRankGainLead = "(+";
inline constexpr const char* kColosseoRankGainTrail = " places)";
inline constexpr const char* kColosseoMyRankCaption = "Rank: ";
inline constexpr const char* kColosseoHighRankCaption = "Best rank: ";
inline constexpr const char* kColosseoClearCDQuestion = "Clear the arena cool-down now?";
inline constexpr const char* kColosseoCDTip = "The arena is cooling down; challenge again when it is over";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvColosseoLiterals[] = {
    {"kColosseoBundle", kColosseoBundle, "arena: bundle name", true},
    {"kColosseoRankAwardTableName", kColosseoRankAwardTableName, "arena: table name", true},
    {"kColosseoAwardRulesClass", kColosseoAwardRulesClass, "arena: Lua rule class", true},
    {"kColosseoAwardPrefix", kColosseoAwardPrefix, "arena: Lua function prefix", true},
    {"kColosseoAwardSeparator", kColosseoAwardSeparator, "arena: Lua function separator; punctuation", false},
    {"kColosseoChangeEventName", kColosseoChangeEventName, "arena: event name", true},
    {"kColosseoCDFinishEventName", kColosseoCDFinishEventName, "arena: event name", true},
    {"kColosseoRankPanelEventName", kColosseoRankPanelEventName, "arena: event name", true},
    {"kColosseoNewRecordEventName", kColosseoNewRecordEventName, "arena: event name", true},
    {"kColosseoRankChangeEventName", kColosseoRankChangeEventName, "arena: event name", true},
    {"kColosseoRecordChangeEventName", kColosseoRecordChangeEventName, "arena: event name", true},
    {"kColosseoMainPrefab", kColosseoMainPrefab, "arena: prefab name", true},
    {"kColosseoRulePrefab", kColosseoRulePrefab, "arena: prefab name", true},
    {"kColosseoRankPrefab", kColosseoRankPrefab, "arena: prefab name", true},
    {"kColosseoRankPlayerPrefab", kColosseoRankPlayerPrefab, "arena: prefab name", true},
    {"kColosseoRecordPrefab", kColosseoRecordPrefab, "arena: prefab name", true},
    {"kColosseoRankHighPrefab", kColosseoRankHighPrefab, "arena: prefab name", true},
    {"kColosseoReenterErrorKey", kColosseoReenterErrorKey, "arena: properties key", true},
    {"kColosseoRankGainLead", kColosseoRankGainLead, "arena: rank-rise gain; punctuation", false},
    {"kColosseoRankGainTrail", kColosseoRankGainTrail, "arena: rank-rise gain text", true},
    {"kColosseoMyRankCaption", kColosseoMyRankCaption, "arena: main screen text", true},
    {"kColosseoHighRankCaption", kColosseoHighRankCaption, "arena: main screen text", true},
    {"kColosseoClearCDQuestion", kColosseoClearCDQuestion, "arena: main screen text", true},
    {"kColosseoCDTip", kColosseoCDTip, "arena: main screen text", true},
};
}  // namespace LudraLiterals
