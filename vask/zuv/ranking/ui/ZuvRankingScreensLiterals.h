// The open texts of zuv_ranking_screens that another side spells alike
// (code and the data the content builder writes): Runtime/Literals/README.md
// says how they are kept. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The ranking screen: its bundle and prefab, the game properties of the
// --- level it opens at and the ranks drawn as sprites, and its texts.
inline constexpr const char* kRankBundle = "rank";
inline constexpr const char* kRankPanelPrefab = "rank_panel";
inline constexpr const char* kRankOpenLevelKey = "rank_open_level";
inline constexpr const char* kRankTopSpriteLimitKey = "rank_top_sprite_limit";
inline constexpr const char* kRankOpenLevelTip = "The rankings open at player level {0}";
inline constexpr const char* kRankOwnValuePrefix = "My ";
inline constexpr const char* kRankOwnValueSeparator = " - ";
inline constexpr const char* kRankOwnRankPrefix = "My rank: ";
inline constexpr const char* kRankOverLimitSuffix = " and below";
inline constexpr const char* kRankNoValueText = "none";

inline constexpr Literal kZuvRankingScreensLiterals[] = {
    {"kRankBundle", kRankBundle, "ranking: bundle name; a common word", false},
    {"kRankPanelPrefab", kRankPanelPrefab, "ranking: prefab name", true},
    {"kRankOpenLevelKey", kRankOpenLevelKey, "game properties: ranking screen's level", true},
    {"kRankTopSpriteLimitKey", kRankTopSpriteLimitKey, "game properties: ranks drawn as sprites", true},
    {"kRankOpenLevelTip", kRankOpenLevelTip, "ranking: level tip", true},
    {"kRankOwnValuePrefix", kRankOwnValuePrefix, "ranking: own value line; a common word", false},
    {"kRankOwnValueSeparator", kRankOwnValueSeparator, "ranking: own value separator; generic", false},
    {"kRankOwnRankPrefix", kRankOwnRankPrefix, "ranking: own rank line", true},
    {"kRankOverLimitSuffix", kRankOverLimitSuffix, "ranking: over-limit suffix", true},
    {"kRankNoValueText", kRankNoValueText, "ranking: no own value; a common word", false},
};
}  // namespace LudraLiterals
