// The open texts of zuv_battle that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_battle's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h and the
// literals it builds on.
#pragma once

#include "Runtime/Literals/Literal.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"

namespace LudraLiterals
{
// --- The skill module's tables and the skill rule: its Lua class, the
// --- prefixes of the per-row function names (a prefix, the row's item id,
// --- and for lists the separator and the entry's index).
inline constexpr const char* kEffectTableName = "EffectModel";
inline constexpr const char* kSkillShakeTableName = "SkillShakeModel";
inline constexpr const char* kBattlefieldTableName = "BattlefieldModel";
inline constexpr const char* kBattleFailTipsTableName = "BattleFailTipsModel";
inline constexpr const char* kBuffTableName = "BuffModel";
inline constexpr const char* kSkillTableName = "SkillModel";
inline constexpr const char* kLuaSkillRuleClass = "SkillRule";
inline constexpr const char* kLuaSkillSatisfyLevelPrefix = "SatisfyLevel";
inline constexpr const char* kLuaSkillDescParamPrefix = "DescParam";
inline constexpr const char* kLuaSkillUpgradeCostPrefix = "UpgradeCost";
inline constexpr const char* kLuaSkillIndexSeparator = kResourceBuyCostSeparator;

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvBattleLiterals[] = {
    {"kEffectTableName", kEffectTableName, "skill module: effect table name", true},
    {"kSkillShakeTableName", kSkillShakeTableName, "skill module: camera-shake table name", true},
    {"kBattlefieldTableName", kBattlefieldTableName, "battle module: battlefield table name", true},
    {"kBattleFailTipsTableName", kBattleFailTipsTableName, "battle module: battle-failure tips table name", true},
    {"kBuffTableName", kBuffTableName, "skill module: buff table name", true},
    {"kSkillTableName", kSkillTableName, "skill module: skill table name", true},
    {"kLuaSkillRuleClass", kLuaSkillRuleClass, "skill rows: Lua rule class", true},
    {"kLuaSkillSatisfyLevelPrefix", kLuaSkillSatisfyLevelPrefix, "skill rows: Lua function prefix", true},
    {"kLuaSkillDescParamPrefix", kLuaSkillDescParamPrefix, "skill rows: Lua function prefix", true},
    {"kLuaSkillUpgradeCostPrefix", kLuaSkillUpgradeCostPrefix, "skill rows: Lua function prefix", true},
};
}  // namespace LudraLiterals
