// The open texts of zuv_fighter_model that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_fighter_model's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h and the
// literals it builds on.
#pragma once

#include "Runtime/Literals/Literal.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"

namespace LudraLiterals
{
// --- Fighters and the campaign: the tables of the rows, the rule classes
// --- of the fighter kinds and of growth rows with the parts of their
// --- function names (a prefix, the row's item id, and for costs the
// --- separator and the entry's index), and the monster teams' marker of an
// --- empty position.
inline constexpr const char* kLordTableName = "LordModel";
inline constexpr const char* kGeneralTableName = "GeneralModel";
inline constexpr const char* kTotemTableName = "TotemModel";
inline constexpr const char* kMonsterTableName = "MonsterModel";
inline constexpr const char* kDramaFighterTableName = "DramaFighterModel";
inline constexpr const char* kGrowthTableName = "GrowthModel";
inline constexpr const char* kMonsterTeamTableName = "MonsterTeamModel";
inline constexpr const char* kLuaLordRuleClass = "LordRule";
inline constexpr const char* kLuaGeneralRuleClass = "GeneralRule";
inline constexpr const char* kLuaTotemRuleClass = "TotemRule";
inline constexpr const char* kLuaGrowthRuleClass = "GrowthRule";
inline constexpr const char* kLuaGrowthMaxExpPrefix = "MaxExp";
inline constexpr const char* kLuaGrowthTopLevelPrefix = "TopLevel";
inline constexpr const char* kLuaUpStarCostPrefix = "UpStarCost";
inline constexpr const char* kLuaQualityCostPrefix = "QualityCost";

// The cost functions join their parts as the resources' do.
inline constexpr const char* kLuaCostSeparator = kResourceBuyCostSeparator;
inline constexpr const char* kMonsterTeamEmptyPosition = "--";

// The keys of a formation screen's parameters: the formation kind (a
// FormationID) and the trial it fights.
inline constexpr const char* kFormationKindKey = "FormationKind";
inline constexpr const char* kTrialIDKey = "TrialID";

// The sprite prefix of a skill's quality frame (the quality's name after it).
inline constexpr const char* kSkillQualityFramePrefix = "skillframe_";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvFighterModelLiterals[] = {
    {"kLordTableName", kLordTableName, "fighter rows: table name", true},
    {"kGeneralTableName", kGeneralTableName, "fighter rows: table name", true},
    {"kTotemTableName", kTotemTableName, "fighter rows: table name", true},
    {"kMonsterTableName", kMonsterTableName, "fighter rows: table name", true},
    {"kDramaFighterTableName", kDramaFighterTableName, "fighter rows: table name", true},
    {"kGrowthTableName", kGrowthTableName, "fighter rows: table name", true},
    {"kMonsterTeamTableName", kMonsterTeamTableName, "monster teams: table name", true},
    {"kLuaLordRuleClass", kLuaLordRuleClass, "fighter rows: Lua rule class", true},
    {"kLuaGeneralRuleClass", kLuaGeneralRuleClass, "fighter rows: Lua rule class", true},
    {"kLuaTotemRuleClass", kLuaTotemRuleClass, "fighter rows: Lua rule class", true},
    {"kLuaGrowthRuleClass", kLuaGrowthRuleClass, "growth rows: Lua rule class", true},
    {"kLuaGrowthMaxExpPrefix", kLuaGrowthMaxExpPrefix, "growth rows: Lua function prefix", true},
    {"kLuaGrowthTopLevelPrefix", kLuaGrowthTopLevelPrefix, "growth rows: Lua function prefix", true},
    {"kLuaUpStarCostPrefix", kLuaUpStarCostPrefix, "fighter rows: Lua function prefix", true},
    {"kLuaQualityCostPrefix", kLuaQualityCostPrefix, "fighter rows: Lua function prefix", true},
    {"kMonsterTeamEmptyPosition", kMonsterTeamEmptyPosition, "monster teams: empty position; punctuation", false},
    {"kFormationKindKey", kFormationKindKey, "formation screen: bag key", true},
    {"kTrialIDKey", kTrialIDKey, "trials: formation bag key", true},
    {"kSkillQualityFramePrefix", kSkillQualityFramePrefix, "skill-unlock banner: sprite prefix", true},
};
}  // namespace LudraLiterals
