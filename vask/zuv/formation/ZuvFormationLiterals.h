// The open texts of zuv_formation that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_formation's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- Formations: the formation table, the module's bundle with the
// --- formation screen's prefab (which also names the screen's avatar
// --- group), the two events' names, the formation screen's bag keys of the
// --- fights that open it (the kind key stands with the trials), the five
// --- refusals of a placement and the owner's two tips.
inline constexpr const char* kFormationTableName = "FormationModel";
inline constexpr const char* kFormationBundle = "formation_panel";
inline constexpr const char* kFormationPrefab = "FormationPanel";
inline constexpr const char* kFormationEventNames[2] = {"FormationEvents.onFormationOwnerChanged",
                                                        "FormationEvents.onFormationCompleted"};
inline constexpr const char* kCampaignLevelKey = "CampaignLevelID";
inline constexpr const char* kColosseoPlayerKey = "ColosseoTargetPlayerID";
inline constexpr const char* kColosseoTargetKey = "ColosseoTargetID";
inline constexpr const char* kExpeditionLevelKey = "ExpeditionLevelID";
inline constexpr const char* kCastleIndexKey = "UnionCastleIndex";
inline constexpr const char* kCastleLevelKey = "UnionCastleLevelID";
inline constexpr const char* kFormationDeadTip = "This fighter has fallen in this battle";
inline constexpr const char* kFormationLevelTip = " is the lowest level allowed here";
inline constexpr const char* kFormationStarTip = "This fighter has too few stars";
inline constexpr const char* kFormationQualityTip = "This fighter's quality is too low";
inline constexpr const char* kFormationGenderTip = "This fighter may not join this lineup";
inline constexpr const char* kFormationStrangerTip = "This fighter is not yours";
inline constexpr const char* kFormationFullTip = "The lineup is full";
inline constexpr const char* kFormationLordTip = "The lord must stay in this lineup";

// The formation screen's candidate frames (the prefix before a quality's
// lower-case name), the drag layer the lineup's avatars move on, and the
// operation button's two texts.
inline constexpr const char* kFormationFramePrefix = "fighterframe_";
inline constexpr const char* kFormationDragLayer = "FormationDragLayer";
inline constexpr const char* kFormationSaveText = "Save";
inline constexpr const char* kFormationBattleText = "Fight";

// --- The loading screen and the main city: the prefabs the loading loads
// --- (the role screen from the login bundle, the city scene and its
// --- interface from the city's two bundles), the object the interface goes
// --- under, the city's music, the stored loading time, the tip of a refused
// --- game data request; the city's tunable values by key, the pointer
// --- button it drags with and the tip of a locked building.
inline constexpr const char* kManorPointerButton = "Fire1";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvFormationLiterals[] = {
    {"kFormationTableName", kFormationTableName, "formations: table name", true},
    {"kFormationBundle", kFormationBundle, "formations: bundle name", true},
    {"kFormationPrefab", kFormationPrefab, "formations: prefab and avatar group name", true},
    {"kFormationEventNames0", kFormationEventNames[0], "formations: event name", true},
    {"kFormationEventNames1", kFormationEventNames[1], "formations: event name", true},
    {"kCampaignLevelKey", kCampaignLevelKey, "campaign: formation bag key", true},
    {"kColosseoPlayerKey", kColosseoPlayerKey, "arena: formation bag key", true},
    {"kColosseoTargetKey", kColosseoTargetKey, "arena: formation bag key", true},
    {"kExpeditionLevelKey", kExpeditionLevelKey, "expedition: formation bag key", true},
    {"kCastleIndexKey", kCastleIndexKey, "guild war: formation bag key", true},
    {"kCastleLevelKey", kCastleLevelKey, "guild war: formation bag key", true},
    {"kFormationDeadTip", kFormationDeadTip, "formations: refusal tip", true},
    {"kFormationLevelTip", kFormationLevelTip, "formations: refusal tip after the level", true},
    {"kFormationStarTip", kFormationStarTip, "formations: refusal tip", true},
    {"kFormationQualityTip", kFormationQualityTip, "formations: refusal tip", true},
    {"kFormationGenderTip", kFormationGenderTip, "formations: refusal tip", true},
    {"kFormationStrangerTip", kFormationStrangerTip, "formations: refusal tip", true},
    {"kFormationFullTip", kFormationFullTip, "formations: owner tip", true},
    {"kFormationLordTip", kFormationLordTip, "formations: owner tip", true},
    {"kFormationFramePrefix", kFormationFramePrefix, "formation screen: candidate frame sprite prefix", true},
    {"kFormationDragLayer", kFormationDragLayer, "formation screen: drag layer object name", true},
    {"kFormationSaveText", kFormationSaveText, "formation screen: operation text; a common word", false},
    {"kFormationBattleText", kFormationBattleText, "formation screen: operation text; a common word", false},
    {"kManorPointerButton", kManorPointerButton, "main city: input button; the input manager's own name", false},
};
}  // namespace LudraLiterals
