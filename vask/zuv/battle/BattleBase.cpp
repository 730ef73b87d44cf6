// The definitions of the battle's base classes.
#include "vask/zuv/battle/BattleBuff.h"
#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/battle/Battler.h"
#include "vask/zuv/battle/SkillFirer.h"

KELTO_DEFINE(vask::zuv::battle::BattleBuff)
KELTO_DEFINE(vask::zuv::battle::Battler)
KELTO_DEFINE(vask::zuv::battle::BattleSkill)
KELTO_DEFINE(vask::zuv::battle::SkillFirer)
