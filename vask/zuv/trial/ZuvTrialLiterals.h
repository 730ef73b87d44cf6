// The open texts of zuv_trial that another side spells alike (code and the data
// the content builder writes, the client and its peers, writers and readers of
// stored keys): Runtime/Literals/README.md says how they are kept. Included by
// zuv_trial's files and by those that use its texts: a new text here rebuilds
// only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- Trials: the trial table, the screens' bundle (the trial screen's prefab
// --- is named alike) and the award preview's prefab, the event's name, the
// --- four grade texts, the cool-down prefix, the three tips of the fight
// --- test, and the formation screen's two bag keys (the formation kind key
// --- is the formation module's, shared by every fight it opens).
inline constexpr const char* kTrialBundle = "trial_panel";
inline constexpr const char* kTrialAwardPrefab = "TrialAwardPanel";
inline constexpr const char* kTrialChangedEventName = "TrialEvents.onChangedTrialDomain";
inline constexpr const char* kTrialLevelDescs[4] = {"Easy", "Normal", "Hard", "Purgatory"};
inline constexpr const char* kTrialCountDownPrefix = "Ready again in ";
inline constexpr const char* kTrialNoTimesTip = "No challenges left today";
inline constexpr const char* kTrialNoEnergyTip = "Not enough energy";
inline constexpr const char* kTrialCoolDownTip = "The trial is cooling down";

// The trials' table.
inline constexpr const char* kTrialTableName = "TrialModel";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvTrialLiterals[] = {
    {"kTrialBundle", kTrialBundle, "trials: bundle and prefab name", true},
    {"kTrialAwardPrefab", kTrialAwardPrefab, "trials: prefab name", true},
    {"kTrialChangedEventName", kTrialChangedEventName, "trials: event name", true},
    {"kTrialLevelDescs0", kTrialLevelDescs[0], "trials: grade text; a common word", false},
    {"kTrialLevelDescs1", kTrialLevelDescs[1], "trials: grade text; a common word", false},
    {"kTrialLevelDescs2", kTrialLevelDescs[2], "trials: grade text; a common word", false},
    {"kTrialLevelDescs3", kTrialLevelDescs[3], "trials: grade text", true},
    {"kTrialCountDownPrefix", kTrialCountDownPrefix, "trials: cool-down prefix", true},
    {"kTrialNoTimesTip", kTrialNoTimesTip, "trials: fight tip", true},
    {"kTrialNoEnergyTip", kTrialNoEnergyTip, "trials: fight tip", true},
    {"kTrialCoolDownTip", kTrialCoolDownTip, "trials: fight tip", true},
    {"kTrialTableName", kTrialTableName, "trials: table name", true},
};
}  // namespace LudraLiterals
