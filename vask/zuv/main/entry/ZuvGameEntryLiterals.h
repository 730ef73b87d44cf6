// The open texts of zuv_game_entry that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_game_entry's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The icon manager: each kind's sprite-name prefix (its number follows
// --- the separator that ends it), the markers worn in front (chip, soul
// --- stone, wares of one to five stars) and the icon objects' names.

// The icon bundle's prefab that carries the icon manager.
inline constexpr const char* kIconManagerPrefabName = "IconManager";

// --- The loading screen and the main city: the prefabs the loading loads
// --- (the role screen from the login bundle, the city scene and its
// --- interface from the city's two bundles, named in ZuvManorLiterals.h),
// --- the object the interface goes under, the city's music, the stored
// --- loading time, the tip of a refused game data request; the city's
// --- tunable values by key, the pointer button it drags with and the tip
// --- of a locked building.
inline constexpr const char* kRolePrefabName = "CreateRole";
inline constexpr const char* kManorScenePrefabName = "ManorScene";
inline constexpr const char* kManorUIPrefabName = "ManorUI";
inline constexpr const char* kManorUIContainerName = "ManorUIContainer";
inline constexpr const char* kManorMusicName = "bgm_manor";
inline constexpr const char* kLoadingTimeKey = "LOADING_TIME_KEY_1";
inline constexpr const char* kLoadingRetryTip = "The game data did not come: asking again";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvGameEntryLiterals[] = {
    {"kIconManagerPrefabName", kIconManagerPrefabName, "icon manager: prefab name; a class name", false},
    {"kRolePrefabName", kRolePrefabName, "loading: role screen prefab", true},
    {"kManorScenePrefabName", kManorScenePrefabName, "main city: scene prefab", true},
    {"kManorUIPrefabName", kManorUIPrefabName, "main city: interface prefab", true},
    {"kManorUIContainerName", kManorUIContainerName, "main city: interface container object", true},
    {"kManorMusicName", kManorMusicName, "main city: music clip", true},
    {"kLoadingTimeKey", kLoadingTimeKey, "loading: stored preference key", true},
    {"kLoadingRetryTip", kLoadingRetryTip, "loading: tip text", true},
};
}  // namespace LudraLiterals
