// The open texts of zuv_domain that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_domain's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The configuration prefab, the one prefab that carries the game's tables
// --- and Lua rules.

// The domain models' tables: resources, experience, feature unlocks and the
// action texts.
inline constexpr const char* kActionTableName = "ActionTable";

// The resources' purchase rules: the Lua class, the prefix of the function
// giving what one purchase brings (the prefix and the resource's item id),
// and the cost functions (the prefix, the item id, the separator and the
// cost's index).
inline constexpr const char* kResourceRulesClass = "ResourceRules";
inline constexpr const char* kResourceBaseBuyPrefix = "BaseBuyNum_";
inline constexpr const char* kResourceBuyCostPrefix = "BuyCost_";
inline constexpr const char* kResourceBuyCostSeparator = "_";

// Between a count and its most (the treasure box's free opens, a fighter's
// owned pieces).
inline constexpr const char* kTreasureBoxFreeSeparator = " of ";

// Between a count and its most in the boxes and panels that show both.
inline constexpr const char* kBoxCountSeparator = " / ";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvDomainLiterals[] = {
    {"kActionTableName", kActionTableName, "configuration tables: action texts", true},
    {"kResourceRulesClass", kResourceRulesClass, "resource rules: Lua class", true},
    {"kResourceBaseBuyPrefix", kResourceBaseBuyPrefix, "resource rules: function prefix", true},
    {"kResourceBuyCostPrefix", kResourceBuyCostPrefix, "resource rules: function prefix", true},
    {"kResourceBuyCostSeparator", kResourceBuyCostSeparator, "resource rules: separator; punctuation", false},
    {"kTreasureBoxFreeSeparator", kTreasureBoxFreeSeparator, "treasure boxes: free-draw separator; a common word",
     false},
    {"kBoxCountSeparator", kBoxCountSeparator, "boxes: count separator; punctuation", false},
};
}  // namespace LudraLiterals
