// The open texts of zuv_colosseo_ui that another side spells alike (code and
// the bundle the asset writer writes, the texts its tests read back):
// Runtime/Literals/README.md says how they are kept. Included by
// zuv_colosseo_ui's files and by those that use its texts: a new text here
// rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The share pop-up's prefab in the arena's bundle; the sprite names of
// --- the top ranks (the prefix and the rank) and of a rank's digits.
inline constexpr const char* kColosseoRecordSharePrefab = "colosseo_record_share";
inline constexpr const char* kColosseoTopRankPrefix = "colosseo_rank_top_";

// --- The ranked player's card: the captions before its values.
inline constexpr const char* kColosseoCardLevelLead = "Player level: ";
inline constexpr const char* kColosseoCardRankLead = "Arena rank: ";
inline constexpr const char* kColosseoCardUnionLead = "Guild: ";
inline constexpr const char* kColosseoCardPowerLead = "Team power: ";

// --- The records' ages and the share's message.
inline constexpr const char* kColosseoRecordOld = "Long ago";
inline constexpr const char* kColosseoRecordDays = " days ago";
inline constexpr const char* kColosseoRecordHours = " hours ago";
inline constexpr const char* kColosseoRecordMinutes = " minutes ago";
inline constexpr const char* kColosseoRecordJustNow = "Just now";
inline constexpr const char* kColosseoShareMessage = "Come and see my arena battles!";

// --- The rule view's line of the present rank's awards.
inline constexpr const char* kColosseoRuleLead = "Your rank's daily award (";
inline constexpr const char* kColosseoRuleTrail = "):";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvColosseoUiLiterals[] = {
    {"kColosseoRecordSharePrefab", kColosseoRecordSharePrefab, "arena: prefab name", true},
    {"kColosseoTopRankPrefix", kColosseoTopRankPrefix, "arena: sprite name", true},
    {"kColosseoCardLevelLead", kColosseoCardLevelLead, "arena: player card text", true},
    {"kColosseoCardRankLead", kColosseoCardRankLead, "arena: player card text", true},
    {"kColosseoCardUnionLead", kColosseoCardUnionLead, "arena: player card text", true},
    {"kColosseoCardPowerLead", kColosseoCardPowerLead, "arena: player card text", true},
    {"kColosseoRecordOld", kColosseoRecordOld, "arena: record text", true},
    {"kColosseoRecordDays", kColosseoRecordDays, "arena: record text", true},
    {"kColosseoRecordHours", kColosseoRecordHours, "arena: record text", true},
    {"kColosseoRecordMinutes", kColosseoRecordMinutes, "arena: record text", true},
    {"kColosseoRecordJustNow", kColosseoRecordJustNow, "arena: record text", true},
    {"kColosseoShareMessage", kColosseoShareMessage, "arena: chat message", true},
    {"kColosseoRuleLead", kColosseoRuleLead, "arena: rule text", true},
    {"kColosseoRuleTrail", kColosseoRuleTrail, "arena: rule text; punctuation", false},
};
}  // namespace LudraLiterals
