// One skill of one battler for the duration of a battle, as the rest of the
// battle reads it.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::fighter
{
class SkillModel;
}

namespace vask::zuv::battle
{
class BattleSkill : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    virtual int32_t get_Level() = 0;
    // The skill's row.
    virtual fighter::SkillModel* get_Model() = 0;
};
}  // namespace vask::zuv::battle
