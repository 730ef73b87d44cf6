// The open texts of zuv_drama that another side spells alike (code and the
// data the content builder writes): Runtime/Literals/README.md says how they
// are kept. Included by zuv_drama's files and by those that use its texts: a
// new text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The story scenes' two tables and the drama events' names.
inline constexpr const char* kDramaGroupTableName = "DramaGroupModel";
inline constexpr const char* kDramaTableName = "DramaModel";
inline constexpr const char* kDramaEventNames[2] = {"onAfterDrama", "onAfterGroup"};
// The scripted battlefields' table.
inline constexpr const char* kDramaBattlefieldTableName = "DramaBattlefieldModel";

// --- The drama boxes' bundle and prefabs, the portrait and effect bundles'
// --- prefixes (then the portrait's or effect's name), and the scene
// --- objects the kinds look up by name.
inline constexpr const char* kDramaUIBundle = "dramaui";
inline constexpr const char* kDialogBoxPrefab = "DialogBox";
inline constexpr const char* kIntroduceBoxPrefab = "IntroduceBox";
inline constexpr const char* kSkipBoxPrefab = "SkipDramaBox";
inline constexpr const char* kDramaBustBundlePrefix = "bust_";
inline constexpr const char* kDramaEffectBundlePrefix = "dramaeffect_";
inline constexpr const char* kDramaCurtain = "DramaCurtain";
inline constexpr const char* kDramaEffectParentInBattle = "BattleDramaEffects";
inline constexpr const char* kDramaEffectParent = "DramaEffects";
// The camera claim of a shown story battle.
inline constexpr const char* kDramaBattleCameraTag = "DramaBattle";
// Replaced in a dialogue's names and lines by the player's name.
inline constexpr const char* kDramaPlayerNamePlaceholder = "{PlayerName}";

// --- The action and criterion kinds' names, as the tables' "Type" keys
// --- spell them.
inline constexpr const char* kDramaActionPlayAudio = "PLAY_AUDIO";
// The kinds' names below share their words with battle enums, so the scan
// leaves them out.
inline constexpr const char* kDramaActionNames[15] = {
    "DIALOG",        "SCENE_EFFECT",           "PAUSE_BATTLE",
    "RESUME_BATTLE", "TRIGGER_AVATAR",         "CREATE_BATTLE",
    "CLOSE_BATTLE",  "CHANGE_BATTLEFIELD_BG",  "SHOW_CURTAIN",
    "CLOSE_CURTAIN", "CHANGE_BATTLEFIELD_BGM", "SHOW_BATTLE",
    "PLAY_AUDIO",    "PRELOAD_AVATAR",         "CHANGE_BATTLE_OPUI_VISIBLE"};
inline constexpr const char* kDramaCriteriaNames[10] = {
    "BATTLE_START", "GUIDE_APPEARING", "GUIDE_DISAPPEARED",  "USE_SKILL_START",         "USE_SKILL_END",
    "ROUND_START",  "ROUND_END",       "CHALLENGE_CAMPAIGN", "WAIT_SELECT_SKILL_START", "PLAYER_NAME_CREATED"};

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvDramaLiterals[] = {
    {"kDramaGroupTableName", kDramaGroupTableName, "drama groups: table name", true},
    {"kDramaTableName", kDramaTableName, "dramas: table name", true},
    {"kDramaEventNames0", kDramaEventNames[0], "drama events: event name", true},
    {"kDramaEventNames1", kDramaEventNames[1], "drama events: event name", true},
    {"kDramaActionPlayAudio", kDramaActionPlayAudio, "drama rows: action kind", true},
    {"kDramaBattlefieldTableName", kDramaBattlefieldTableName, "scripted battlefields: table name", true},
    {"kDramaUIBundle", kDramaUIBundle, "drama boxes: bundle", true},
    {"kDialogBoxPrefab", kDialogBoxPrefab, "drama boxes: prefab", true},
    {"kIntroduceBoxPrefab", kIntroduceBoxPrefab, "drama boxes: prefab", true},
    {"kSkipBoxPrefab", kSkipBoxPrefab, "drama boxes: prefab", true},
    {"kDramaBustBundlePrefix", kDramaBustBundlePrefix, "dialogue portraits: bundle prefix", true},
    {"kDramaEffectBundlePrefix", kDramaEffectBundlePrefix, "scene effects: bundle prefix", true},
    {"kDramaCurtain", kDramaCurtain, "drama scene: curtain object", true},
    {"kDramaEffectParentInBattle", kDramaEffectParentInBattle, "drama scene: effect parent in battle", true},
    {"kDramaEffectParent", kDramaEffectParent, "drama scene: effect parent", true},
    {"kDramaBattleCameraTag", kDramaBattleCameraTag, "story battle: camera claim", true},
    {"kDramaPlayerNamePlaceholder", kDramaPlayerNamePlaceholder, "dialogue: player-name placeholder", true},
};
}  // namespace LudraLiterals
