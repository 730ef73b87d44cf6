// The open texts of zuv_union that another side spells alike (code and the data
// the content builder writes, the client and its peers, writers and readers of
// stored keys): Runtime/Literals/README.md says how they are kept. Included by
// zuv_union's files and by those that use its texts: a new text here rebuilds
// only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The guild: its three bundles, the four views' prefabs, its four
// --- tables, the guild war's star total setting and the announcement shown
// --- while the chairman has written none.
inline constexpr const char* kUnionPanelBundle = "union_panels";
inline constexpr const char* kUnionActivityBundle = "union_activity";
inline constexpr const char* kUnionWarBundle = "union_war";
inline constexpr const char* kUnionPanelPrefab = "union_panel";
inline constexpr const char* kUnionMemberCheckPrefab = "union_member_check_box";
inline constexpr const char* kUnionCreatePrefab = "union_create_box";
inline constexpr const char* kUnionWarPrefab = "union_war_panel";
inline constexpr const char* kUnionLevelTableName = "UnionLevels";
inline constexpr const char* kUnionBuildTableName = "UnionBuilds";
inline constexpr const char* kUnionWarCastleLevelTableName = "UnionWarCastleLevels";
inline constexpr const char* kUnionWarCastleTableName = "UnionWarCastles";
inline constexpr const char* kUnionWarMaxStarKey = "union_war_max_star";
inline constexpr const char* kUnionDefaultNotice = "Welcome to our guild!";

// --- A member row's donation line: the properties key of the daily reset
// --- hour, the texts of no recent donation, of days ago ({0}: the days)
// --- and of today's ({0}: the amount, {1}: the resource's name).
inline constexpr const char* kUnionResetHourKey = "union_reset_hour";
inline constexpr const char* kUnionNoBuildText = "No donation lately";
inline constexpr const char* kUnionBuildDaysText = "Donated {0} days ago";
inline constexpr const char* kUnionBuildTodayText = "Donated {0} {1} today";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvUnionLiterals[] = {
    {"kUnionPanelBundle", kUnionPanelBundle, "guild: bundle name", true},
    {"kUnionActivityBundle", kUnionActivityBundle, "guild: bundle name", true},
    {"kUnionWarBundle", kUnionWarBundle, "guild: bundle name", true},
    {"kUnionPanelPrefab", kUnionPanelPrefab, "guild: prefab name", true},
    {"kUnionMemberCheckPrefab", kUnionMemberCheckPrefab, "guild: prefab name", true},
    {"kUnionCreatePrefab", kUnionCreatePrefab, "guild: prefab name", true},
    {"kUnionWarPrefab", kUnionWarPrefab, "guild: prefab name", true},
    {"kUnionLevelTableName", kUnionLevelTableName, "guild: table name", true},
    {"kUnionBuildTableName", kUnionBuildTableName, "guild: table name", true},
    {"kUnionWarCastleLevelTableName", kUnionWarCastleLevelTableName, "guild: table name", true},
    {"kUnionWarCastleTableName", kUnionWarCastleTableName, "guild: table name", true},
    {"kUnionWarMaxStarKey", kUnionWarMaxStarKey, "guild war: properties key", true},
    {"kUnionDefaultNotice", kUnionDefaultNotice, "guild: announcement text", true},
    {"kUnionResetHourKey", kUnionResetHourKey, "guild: properties key", true},
    {"kUnionNoBuildText", kUnionNoBuildText, "guild: member row text", true},
    {"kUnionBuildDaysText", kUnionBuildDaysText, "guild: member row text", true},
    {"kUnionBuildTodayText", kUnionBuildTodayText, "guild: member row text", true},
};
}  // namespace LudraLiterals
