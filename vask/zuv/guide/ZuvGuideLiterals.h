// The open texts of zuv_guide that another side spells alike (code, the
// rule scripts and the tables the content builder writes): Runtime/Literals/
// README.md says how they are kept. Included by zuv_guide's files and by
// those that use its texts. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The guide's tables: the guides, and the steps for each screen shape
// --- (16:9, then 16:10).
inline constexpr const char* kGuideTableName = "GuideModel";
inline constexpr const char* kGuideStepTableNames[2] = {"GuideStepModel_R1609", "GuideStepModel_R1610"};
// Milliseconds between two reports of a finished step, in the properties.
inline constexpr const char* kGuideRequestIntervalKey = "guide_request_interval";

// --- The rule scripts' two classes, the prefixes of their functions (then
// --- the guide's or step's id) and the judges' names.
inline constexpr const char* kGuideLuaClass = "GuideCondition";
inline constexpr const char* kGuideStepLuaClass = "GuideStepCondition";
inline constexpr const char* kGuideConditionPrefix = "Condition_";
inline constexpr const char* kGuideCompletedPrefix = "Completed_";
inline constexpr const char* kGuideJudgeNames[18] = {
    "JudgePlayerLevel",    "JudgeDrama",        "JudgeDramaFinished", "JudgeUpgradeQuality", "JudgeBattleClosed",
    "JudgeBattleCreated",  "JudgeInManor",      "JudgeMenuOpend",     "JudgeTrailOpend",     "JudgePlayerUpgradeStar",
    "JugdeShopOpend",      "JudgeChapterOpend", "JudgeViewOpened",    "JudgeGuideCompleted", "JudgeCampaignLevelOpened",
    "JudgeHasFormationed", "JudgeInBattle",     "JudgeBattleFail"};

// --- The hint of a tap beside the guide's pointer.
inline constexpr const char* kGuideBgTapHint = "Tap the marked spot to go on";

// --- The guide events' names.
inline constexpr const char* kGuideEventNames[3] = {"onGuideAppearing", "onGuideDisappeared", "onBuildingShowed"};

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvGuideLiterals[] = {
    {"kGuideTableName", kGuideTableName, "guide: table name", true},
    {"kGuideStepTableNames0", kGuideStepTableNames[0], "guide steps: table name", true},
    {"kGuideStepTableNames1", kGuideStepTableNames[1], "guide steps: table name", true},
    {"kGuideRequestIntervalKey", kGuideRequestIntervalKey, "guide: properties key", true},
    {"kGuideLuaClass", kGuideLuaClass, "guide: rule script class", true},
    {"kGuideStepLuaClass", kGuideStepLuaClass, "guide steps: rule script class", true},
    {"kGuideConditionPrefix", kGuideConditionPrefix, "guide: rule function prefix", true},
    {"kGuideCompletedPrefix", kGuideCompletedPrefix, "guide steps: rule function prefix", true},
    {"kGuideBgTapHint", kGuideBgTapHint, "guide screen: hint text", true},
    {"kGuideEventNames0", kGuideEventNames[0], "guide events: event name", true},
    {"kGuideEventNames1", kGuideEventNames[1], "guide events: event name", true},
    {"kGuideEventNames2", kGuideEventNames[2], "guide events: event name", true},
};
}  // namespace LudraLiterals
