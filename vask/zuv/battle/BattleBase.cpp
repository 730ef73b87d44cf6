// The definitions of the battle's base classes.
#include "vask/zuv/battle/BattleBuff.h"
#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/battle/Battler.h"
#include "vask/zuv/battle/SkillFirer.h"

namespace vask::zuv::battle
{
float Battler::get_HPRatio()
{
    const int32_t cap = get_MaxHP();
    return cap > 0 ? static_cast<float>(get_HP()) / static_cast<float>(cap) : 0.0f;
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::BattleBuff)
KELTO_DEFINE(vask::zuv::battle::Battler)
KELTO_DEFINE(vask::zuv::battle::BattleSkill)
KELTO_DEFINE(vask::zuv::battle::SkillFirer)
