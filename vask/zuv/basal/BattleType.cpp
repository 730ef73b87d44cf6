// The member names of the battle types, which the monster-team table uses.
#include "vask/zuv/basal/BattleType.h"

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"

namespace vask::zuv::battle
{
// Each name is paired with its value explicitly because position does not give it: TOTEM_SECRET is
// the sixth entry but has the value 7, and DRAMA is the tenth with 20. A member added to the enum
// needs its own entry here, spelled as the script name.
KELTO_DEFINE_ENUM_MEMBERS(BattleType, ::Kelto::kGameAssembly, "vask.zuv.battle", "BattleType",
                          Kelto::Member("NORMAL_CAMP", BattleType::NORMAL_CAMP),
                          Kelto::Member("ELITE_CAMP", BattleType::ELITE_CAMP),
                          Kelto::Member("LABOR_CAMP", BattleType::LABOR_CAMP),
                          Kelto::Member("COLOSSEO", BattleType::COLOSSEO),
                          Kelto::Member("EXPEDITION", BattleType::EXPEDITION),
                          Kelto::Member("TOTEM_SECRET", BattleType::TOTEM_SECRET),
                          Kelto::Member("DAILY_EXPERIENCE", BattleType::DAILY_EXPERIENCE),
                          Kelto::Member("DAILY_HUNTING", BattleType::DAILY_HUNTING),
                          Kelto::Member("UNION_WAR", BattleType::UNION_WAR), Kelto::Member("DRAMA", BattleType::DRAMA))
}  // namespace vask::zuv::battle
