// The open texts of zuv_activity that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_activity's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The configuration prefab, the one prefab that carries the game's tables
// --- and Lua rules.

// The domain models' tables: resources, experience, feature unlocks and the
// action texts.
inline constexpr const char* kResourceTableName = "ResourceTable";

// --- Activities and growth funds: the hub's and the first-charge screen's
// --- bundles and prefabs, the two fund tables, the five events' names
// --- (announcements, sign-in, opening gift, funds, switches), and the two
// --- parts around an award row's target (a level, a number of buyers).
inline constexpr const char* kActivityBundle = "activity_panel";
inline constexpr const char* kActivityPrefab = "ActivityPanel";
inline constexpr const char* kFirstChargeBundle = "first_charge_panel";
inline constexpr const char* kFirstChargePrefab = "FirstChargePanel";
inline constexpr const char* kFundTableName = "FundModel";
inline constexpr const char* kFundAwardTableName = "FundAwardModel";
inline constexpr const char* kActivityEventNames[5] = {
    "ActivityEvents.OnAnnouncementOwnerChange", "ActivityEvents.OnSignOwnerChange",
    "ActivityEvents.OnOpenGiftOwnerChange", "ActivityEvents.OnFundOwnerChanged", "ActivityEvents.OnSwitchOwnerChanged"};
// The announcement and switch tables, and the text of a switch row whose
// link leads nowhere.
inline constexpr const char* kAnnouncementTableName = "AnnouncementModel";
inline constexpr const char* kSwitchTableName = "ActivitySwitchModel";
inline constexpr const char* kSwitchNoLinkMarker = "NONE";
inline constexpr const char* kFundLevelTarget[2] = {"Reach level ", " to claim"};
inline constexpr const char* kFundBuyerTarget[2] = {"Claim once ", " players have bought the fund"};

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvActivityLiterals[] = {
    {"kResourceTableName", kResourceTableName, "configuration tables: resources", true},
    {"kActivityBundle", kActivityBundle, "activities: bundle name", true},
    {"kActivityPrefab", kActivityPrefab, "activities: prefab name", true},
    {"kFirstChargeBundle", kFirstChargeBundle, "activities: bundle name", true},
    {"kFirstChargePrefab", kFirstChargePrefab, "activities: prefab name", true},
    {"kFundTableName", kFundTableName, "growth funds: table name", true},
    {"kFundAwardTableName", kFundAwardTableName, "growth funds: table name", true},
    {"kActivityEventNames0", kActivityEventNames[0], "activities: event name", true},
    {"kActivityEventNames1", kActivityEventNames[1], "activities: event name", true},
    {"kActivityEventNames2", kActivityEventNames[2], "activities: event name", true},
    {"kActivityEventNames3", kActivityEventNames[3], "activities: event name", true},
    {"kActivityEventNames4", kActivityEventNames[4], "activities: event name", true},
    {"kAnnouncementTableName", kAnnouncementTableName, "activities: table name", true},
    {"kSwitchTableName", kSwitchTableName, "activities: table name", true},
    {"kSwitchNoLinkMarker", kSwitchNoLinkMarker, "activities: no-link marker; a common word", false},
    {"kFundLevelTarget0", kFundLevelTarget[0], "growth funds: level target text", true},
    {"kFundLevelTarget1", kFundLevelTarget[1], "growth funds: level target text", true},
    {"kFundBuyerTarget0", kFundBuyerTarget[0], "growth funds: buyer target text", true},
    {"kFundBuyerTarget1", kFundBuyerTarget[1], "growth funds: buyer target text", true},
};
}  // namespace LudraLiterals
