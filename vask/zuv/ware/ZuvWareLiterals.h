// The open texts of zuv_ware that another side spells alike (code and the data
// the content builder writes, the client and its peers, writers and readers of
// stored keys): Runtime/Literals/README.md says how they are kept. Included by
// zuv_ware's files and by those that use its texts: a new text here rebuilds
// only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- Wares: the rule class of the ware formulas and the prefixes of its
// --- function names (each followed by the row's item id): strengthening,
// --- star-upgrade coins and diamonds, enchanting coins and diamonds, the
// --- next quality's and the next star's experience.
inline constexpr const char* kWareRulesClass = "WareRule";
inline constexpr const char* kWareRulePrefixes[7] = {"StrengthenCost", "UpgradeStarCost",   "UpgradeStarDiamond",
                                                     "EnchantingCost", "EnchantingDiamond", "NextQualityExp",
                                                     "NextStarExp"};

// --- Wares: the texts of the three ways to obtain one, the chips' purchase
// --- line ({0} the price, {1} the resource, {2} the chips missing, {3} the
// --- chip's name) and the enchanting limit's tip ({0} the level needed).
inline constexpr const char* kWareGetWayDescs[3] = {"Compose it from chips", "Exchange it for expedition points",
                                                    "Find it in the expedition shop"};
inline constexpr const char* kWareBuyDescTemplate = "Spend {0} {1} on the {2} missing {3}";
inline constexpr const char* kWareQualityLimitTip = "Enchanting further needs player level {0}";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvWareLiterals[] = {
    {"kWareRulesClass", kWareRulesClass, "wares: Lua rule class", true},
    {"kWareRulePrefixes0", kWareRulePrefixes[0], "wares: Lua function prefix", true},
    {"kWareRulePrefixes1", kWareRulePrefixes[1], "wares: Lua function prefix", true},
    {"kWareRulePrefixes2", kWareRulePrefixes[2], "wares: Lua function prefix", true},
    {"kWareRulePrefixes3", kWareRulePrefixes[3], "wares: Lua function prefix", true},
    {"kWareRulePrefixes4", kWareRulePrefixes[4], "wares: Lua function prefix", true},
    {"kWareRulePrefixes5", kWareRulePrefixes[5], "wares: Lua function prefix", true},
    {"kWareRulePrefixes6", kWareRulePrefixes[6], "wares: Lua function prefix", true},
    {"kWareGetWayDescs0", kWareGetWayDescs[0], "wares: obtain-way text", true},
    {"kWareGetWayDescs1", kWareGetWayDescs[1], "wares: obtain-way text", true},
    {"kWareGetWayDescs2", kWareGetWayDescs[2], "wares: obtain-way text", true},
    {"kWareBuyDescTemplate", kWareBuyDescTemplate, "wares: purchase line", true},
    {"kWareQualityLimitTip", kWareQualityLimitTip, "wares: enchanting limit tip", true},
};
}  // namespace LudraLiterals
