// The open texts of zuv_mission that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_mission's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- Missions: the screens' bundle and prefabs (the goods reward pop-up's

// among them), and the four mission tables.
inline constexpr const char* kMissionBundle = "mission_panels";
inline constexpr const char* kGoalMissionPrefab = "GoalMissionPanel";
inline constexpr const char* kDailyMissionPrefab = "DailyMissionPanel";
inline constexpr const char* kMissionRewardPrefab = "MissionRewardBox";
inline constexpr const char* kMissionGoodsRewardPrefab = "GoodsReward";
inline constexpr const char* kMissionTableNames[4] = {"DailyMissionModel", "GoalMissionModel", "ActivityMissionModel",
                                                      "OpenServiceMissionModel"};

// --- Missions: the rule class that gives a mission's reward amounts, the
// --- parts of its function names (a prefix, the row's item id, a separator
// --- and the award's index), and the operation text that stands for none.
inline constexpr const char* kMissionRewardRulesClass = "MissionRewardRule";
inline constexpr const char* kMissionRewardPrefix = "MissionReward";
inline constexpr const char* kMissionRewardSeparator = "_award_";
inline constexpr const char* kMissionNoOperation = "NO_OPERATION";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvMissionLiterals[] = {
    {"kMissionBundle", kMissionBundle, "missions: bundle name", true},
    {"kGoalMissionPrefab", kGoalMissionPrefab, "missions: prefab name", true},
    {"kDailyMissionPrefab", kDailyMissionPrefab, "missions: prefab name", true},
    {"kMissionRewardPrefab", kMissionRewardPrefab, "missions: prefab name", true},
    {"kMissionGoodsRewardPrefab", kMissionGoodsRewardPrefab, "missions: prefab name", true},
    {"kMissionTableNames0", kMissionTableNames[0], "missions: table name", true},
    {"kMissionTableNames1", kMissionTableNames[1], "missions: table name", true},
    {"kMissionTableNames2", kMissionTableNames[2], "missions: table name", true},
    {"kMissionTableNames3", kMissionTableNames[3], "missions: table name", true},
    {"kMissionRewardRulesClass", kMissionRewardRulesClass, "missions: Lua rule class", true},
    {"kMissionRewardPrefix", kMissionRewardPrefix, "missions: Lua function prefix", true},
    {"kMissionRewardSeparator", kMissionRewardSeparator, "missions: Lua function separator; punctuation", false},
    {"kMissionNoOperation", kMissionNoOperation, "missions: no operation", true},
};
}  // namespace LudraLiterals
