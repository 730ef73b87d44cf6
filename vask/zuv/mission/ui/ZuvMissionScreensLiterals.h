// The open texts of zuv_mission_screens that another side spells alike (code
// and the data the content builder writes, the screens and the headless
// player that reads them): Runtime/Literals/README.md says how they are
// kept. Included by zuv_mission_screens's files and by those that use its
// texts: a new text here rebuilds only them. Keep it free of includes but
// Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The mission screens' texts (a daily mission's progress parts its counts
// --- by kBoxCountSeparator): a card mission's fixed progress, the reward box's texts before and after
// --- the mission's name, and the tip of a shop that is not open.
inline constexpr const char* kMissionCardProgress = "Claim every day of the card";
inline constexpr const char* kMissionRewardBoxPrefix = "Mission done: ";
inline constexpr const char* kMissionRewardBoxSuffix = "!";
inline constexpr const char* kMissionShopClosedTip = "This shop is not open now";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvMissionScreensLiterals[] = {
    {"kMissionCardProgress", kMissionCardProgress, "mission screens: text", true},
    {"kMissionRewardBoxPrefix", kMissionRewardBoxPrefix, "mission screens: text", true},
    {"kMissionRewardBoxSuffix", kMissionRewardBoxSuffix, "mission screens: text; punctuation", false},
    {"kMissionShopClosedTip", kMissionShopClosedTip, "mission screens: tip", true},
};
}  // namespace LudraLiterals
