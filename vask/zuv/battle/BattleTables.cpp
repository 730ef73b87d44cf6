/*
 * Forwards each table name from the literals header through a function, so callers compile against
 * the function and not the text.
 */
#include "vask/zuv/battle/BattleTables.h"

#include "vask/zuv/battle/ZuvBattleLiterals.h"

namespace vask::zuv::battle::tables
{
const char* Skill()
{
    return LudraLiterals::kSkillTableName;
}

const char* Buff()
{
    return LudraLiterals::kBuffTableName;
}

const char* Effect()
{
    return LudraLiterals::kEffectTableName;
}

const char* Battlefield()
{
    return LudraLiterals::kBattlefieldTableName;
}
}  // namespace vask::zuv::battle::tables
