// The open texts of zuv_main_tips that another side spells alike (code and
// the data the content builder writes): Runtime/Literals/README.md says how
// they are kept. Included by zuv_main_tips's files and by those that use its
// texts: a new text here rebuilds only them. Keep it free of includes but
// Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The item and fighter tips: their prefabs in the common bundle, the two
// --- keys of an item tip's load argument and the tips' captions.
inline constexpr const char* kGoodsTipPrefab = "GoodsTip";
inline constexpr const char* kFighterTipPrefab = "FighterTip";
inline constexpr const char* kTipItemIDKey = "tipItemID";
inline constexpr const char* kTipDescKey = "tipDesc";
inline constexpr const char* kTipLevelPrefix = "Level ";
inline constexpr const char* kTipOwnedPrefix = "Owned: ";
inline constexpr const char* kTipOwnedSuffix = " in the bag";
inline constexpr const char* kTipSellCaption = "Sells for";

// --- The fighter handbook box: its prefab (its skill lines take the boxes'
// --- kSkillQualityFramePrefix frames), the texts around a skill's unlock
// --- condition, the skill level's prefix and the tip of a locked level's
// --- line.
inline constexpr const char* kHandBookBoxPrefab = "FighterHandBookBox";
inline constexpr const char* kHandBookUnlockOpen = " (unlocks at ";
inline constexpr const char* kHandBookUnlockClose = ").";
inline constexpr const char* kHandBookLevelPrefix = " Lv.";
inline constexpr const char* kHandBookLevelLockedTip = "This level is not open to you yet";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvMainTipsLiterals[] = {
    {"kGoodsTipPrefab", kGoodsTipPrefab, "item tip: prefab name", true},
    {"kFighterTipPrefab", kFighterTipPrefab, "fighter tip: prefab name", true},
    {"kTipItemIDKey", kTipItemIDKey, "item tip: load argument key", true},
    {"kTipDescKey", kTipDescKey, "item tip: load argument key", true},
    {"kTipLevelPrefix", kTipLevelPrefix, "fighter tip: level prefix; a common word", false},
    {"kTipOwnedPrefix", kTipOwnedPrefix, "item tip: owned-count prefix", true},
    {"kTipOwnedSuffix", kTipOwnedSuffix, "item tip: owned-count suffix", true},
    {"kTipSellCaption", kTipSellCaption, "item tip: sell caption", true},
    {"kHandBookBoxPrefab", kHandBookBoxPrefab, "handbook box: prefab name", true},
    {"kHandBookUnlockOpen", kHandBookUnlockOpen, "handbook box: unlock condition opening", true},
    {"kHandBookUnlockClose", kHandBookUnlockClose, "handbook box: unlock condition closing; punctuation", false},
    {"kHandBookLevelPrefix", kHandBookLevelPrefix, "handbook box: skill level prefix; a common abbreviation", false},
    {"kHandBookLevelLockedTip", kHandBookLevelLockedTip, "handbook box: locked level tip", true},
};
}  // namespace LudraLiterals
