// The open texts of zuv_expedition that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_expedition's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The expedition: its bundle, its two level tables, the coin rules' Lua
// --- class with its function prefix, and the open time's prefix.
inline constexpr const char* kExpeditionBundle = "expedition_panels";
inline constexpr const char* kExpeditionLevelsTableName = "ExpeditionLevelsModel";
inline constexpr const char* kExpeditionChallangeLevelsTableName = "ExpeditionChallangeLevelsModel";
inline constexpr const char* kExpeditionCoinRulesClass = "ExpeditionCoinRule";
inline constexpr const char* kExpeditionCoinPrefix = "ExpeditionCoin";
inline constexpr const char* kExpeditionRemainTimePrefix = "Closes in ";
inline constexpr const char* kExpeditionChallengeRefusedTip = "The lord cannot fight on in this expedition";
inline constexpr const char* kExpeditionMysticalPrefab = "expedition_mystical_levels";
inline constexpr const char* kExpeditionAwardBoxPrefab = "expedition_award_box";

// The map screen's pop-up box of explanation and its tip beside a level.
inline constexpr const char* kExpeditionExplainPrefab = "expedition_explain";
inline constexpr const char* kExpeditionAwardTipPrefab = "expedition_award_tip";

// The map screen's texts: the finished chain's, the resets left, the reset
// dialogue (none left; the question around the cost, free or in diamonds),
// a level's caption before its node, the guard's name before its level, the
// revives left, and the explanation's title and text.
inline constexpr const char* kExpeditionAllPassText = "Every level of this expedition is passed";
inline constexpr const char* kExpeditionResetCountPrefix = "Resets left: ";
inline constexpr const char* kExpeditionResetCountSuffix = " today";
inline constexpr const char* kExpeditionNoResetMessage = "No expedition resets are left today";
inline constexpr const char* kExpeditionFreeResetText = "nothing";
inline constexpr const char* kExpeditionResetQuestionLead = "Start the expedition again from its first level for ";
inline constexpr const char* kExpeditionResetQuestionTrail = " now?";
inline constexpr const char* kExpeditionLevelLabelPrefix = "Stage ";
inline constexpr const char* kExpeditionGuardSeparator = "  Lv.";
// A challenge level row's title before its node.
inline constexpr const char* kExpeditionMysticalTitleLead = "Challenge ";
inline constexpr const char* kExpeditionRevivePrefix = "Revives left: ";
inline constexpr const char* kExpeditionExplainTitle = "The expedition";
inline constexpr const char* kExpeditionExplainText =
    "Beat the guard of each stage in turn; your fighters and the guards keep the health they have left from fight "
    "to fight. Open a beaten stage's box to unlock the next.";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvExpeditionLiterals[] = {
    {"kExpeditionBundle", kExpeditionBundle, "expedition: bundle name", true},
    {"kExpeditionLevelsTableName", kExpeditionLevelsTableName, "expedition: table name", true},
    {"kExpeditionChallangeLevelsTableName", kExpeditionChallangeLevelsTableName, "expedition: table name", true},
    {"kExpeditionCoinRulesClass", kExpeditionCoinRulesClass, "expedition: Lua rule class", true},
    {"kExpeditionCoinPrefix", kExpeditionCoinPrefix, "expedition: Lua function prefix", true},
    {"kExpeditionRemainTimePrefix", kExpeditionRemainTimePrefix, "expedition: open time prefix", true},
    {"kExpeditionChallengeRefusedTip", kExpeditionChallengeRefusedTip, "expedition: map text", true},
    {"kExpeditionMysticalPrefab", kExpeditionMysticalPrefab, "expedition: prefab name", true},
    {"kExpeditionAwardBoxPrefab", kExpeditionAwardBoxPrefab, "expedition: prefab name", true},
    {"kExpeditionExplainPrefab", kExpeditionExplainPrefab, "expedition: prefab name", true},
    {"kExpeditionAwardTipPrefab", kExpeditionAwardTipPrefab, "expedition: prefab name", true},
    {"kExpeditionAllPassText", kExpeditionAllPassText, "expedition: map text", true},
    {"kExpeditionResetCountPrefix", kExpeditionResetCountPrefix, "expedition: map text", true},
    {"kExpeditionResetCountSuffix", kExpeditionResetCountSuffix, "expedition: map text; a common word", false},
    {"kExpeditionNoResetMessage", kExpeditionNoResetMessage, "expedition: map text", true},
    {"kExpeditionFreeResetText", kExpeditionFreeResetText, "expedition: map text; a common word", false},
    {"kExpeditionResetQuestionLead", kExpeditionResetQuestionLead, "expedition: map text", true},
    {"kExpeditionResetQuestionTrail", kExpeditionResetQuestionTrail, "expedition: map text; punctuation", false},
    {"kExpeditionLevelLabelPrefix", kExpeditionLevelLabelPrefix, "expedition: map text; a common word", false},
    {"kExpeditionGuardSeparator", kExpeditionGuardSeparator, "expedition: map text; punctuation", false},
    {"kExpeditionMysticalTitleLead", kExpeditionMysticalTitleLead, "expedition: challenge row text", true},
    {"kExpeditionRevivePrefix", kExpeditionRevivePrefix, "expedition: map text", true},
    {"kExpeditionExplainTitle", kExpeditionExplainTitle, "expedition: map text", true},
    {"kExpeditionExplainText", kExpeditionExplainText, "expedition: map text", true},
};
}  // namespace LudraLiterals
