// The open texts of zuv_fighter that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_fighter's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The fighter module: the property keys of the roster's star and
// --- quality limits, the roster's two Lua functions (of the lord rows' rule
// --- class), the module's bundles and prefabs, and the upgrade tips.
inline constexpr const char* kFighterMaxStarKey = "fighterMaxStar";
inline constexpr const char* kFighterMaxQualityKey = "fighterMaxQuality";
inline constexpr const char* kLuaFighterChipNumFunc = "Fighter2ChipNum";
inline constexpr const char* kLuaUpgradeQualityLevelFunc = "UpgradeQualityLevel";
inline constexpr const char* kFighterBundle = "fighter_basic";
inline constexpr const char* kFighterIconBundle = "fighter_icon";
inline constexpr const char* kFighterReceivePrefab = "FighterReceiveView";
inline constexpr const char* kFighterGeneralPrefab = "GeneralView";
inline constexpr const char* kFighterTotemPrefab = "TotemView";
inline constexpr const char* kFighterUpgradeStarBoxPrefab = "UpgradeStarBox";

// The message by which a loaded box's controller takes its data.
inline constexpr const char* kBoxDataMessage = "UpdateByData";

// --- The change-name box: its prompt, the price's caption before the amount
// --- and the resource's name, the free-change text, the done tip; the
// --- message by which a naming panel (and the player screen) takes its player.
inline constexpr const char* kFighterLordExpTip = "The lord grows with the player, not with experience goods";
inline constexpr const char* kFighterLevelCapTip = "This fighter has reached the highest level for now";
inline constexpr const char* kFighterSkillCoinTip = "Not enough coins to raise this skill";

// The suffix of a fighter's percentage on the screens that show it.
inline constexpr const char* kFighterPercentSuffix = "%";

// The battle stage's avatar bundles' prefix, and the tag of its loading
// overlay (the formation screen and the guide open the stage).
inline constexpr const char* kStageAvatarBundlePrefix = "battleavatar_";
inline constexpr const char* kStageLoadingTag = "battle_stage";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvFighterLiterals[] = {
    {"kFighterMaxStarKey", kFighterMaxStarKey, "fighter roster: properties key", true},
    {"kFighterMaxQualityKey", kFighterMaxQualityKey, "fighter roster: properties key", true},
    {"kLuaFighterChipNumFunc", kLuaFighterChipNumFunc, "fighter roster: Lua function", true},
    {"kLuaUpgradeQualityLevelFunc", kLuaUpgradeQualityLevelFunc, "fighter roster: Lua function", true},
    {"kFighterBundle", kFighterBundle, "fighter module: bundle name", true},
    {"kFighterIconBundle", kFighterIconBundle, "fighter module: bundle name", true},
    {"kFighterReceivePrefab", kFighterReceivePrefab, "fighter module: prefab name", true},
    {"kFighterGeneralPrefab", kFighterGeneralPrefab, "fighter module: prefab name", true},
    {"kFighterTotemPrefab", kFighterTotemPrefab, "fighter module: prefab name", true},
    {"kFighterUpgradeStarBoxPrefab", kFighterUpgradeStarBoxPrefab, "fighter module: prefab name", true},
    {"kBoxDataMessage", kBoxDataMessage, "boxes: controller's data message; a method name", false},
    {"kFighterLordExpTip", kFighterLordExpTip, "fighter upgrades: tip text", true},
    {"kFighterLevelCapTip", kFighterLevelCapTip, "fighter upgrades: tip text", true},
    {"kFighterSkillCoinTip", kFighterSkillCoinTip, "fighter upgrades: tip text", true},
    {"kFighterPercentSuffix", kFighterPercentSuffix, "fighter screens: percent suffix; punctuation", false},
    {"kStageAvatarBundlePrefix", kStageAvatarBundlePrefix, "battle stage: figure bundle prefix", true},
    {"kStageLoadingTag", kStageLoadingTag, "battle stage: view manager loading tag", true},
};
}  // namespace LudraLiterals
