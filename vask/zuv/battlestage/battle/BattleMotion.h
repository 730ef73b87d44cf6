// A battle is recorded as motions: small records of one thing that happened
// in the simulation, copied out of it when it happened, so that the stage
// plays them later while the simulation has moved on. Each motion knows its
// kind and its place in the recording.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::battlestage
{
class Branch;
}

namespace vask::zuv::battle
{
// 29 kinds, 1 to 30; 17 is not used.
enum class BattleMotionType : int32_t
{
    BATTLE_CREATE = 1,
    BATTLE_START = 2,
    BATTLE_END = 3,
    ROUND_START = 4,
    ROUND_END = 5,
    WHEEL_START = 6,
    WHEEL_END = 7,
    ACTION_START = 8,  // a passage opens a branch before each
    ACTION_END = 9,
    SKILL_USE = 10,
    SKILL_END = 11,
    BUFF_WORK = 12,
    BUFF_REMOVE = 13,
    BATTLE_NEXT = 14,
    BATTLE_FINISH = 15,
    SKILL_HIT = 16,
    SKILL_HURT = 18,
    BUFF_HURT = 19,
    SKILL_CURED = 20,
    BUFF_CURED = 21,
    ALTER_MP = 22,
    PASSAGE_END = 23,  // the stage closes the current passage after it
    REMOVE_START = 24,
    REMOVE_END = 25,
    DROP_AWARD_BY_SKILL = 26,
    DROP_AWARD_BY_BUFF = 27,
    CURED = 28,
    SKILL_ALTER_MP = 29,
    BUFF_ALTER_MP = 30,
};
KELTO_ENUM(BattleMotionType)

class BattleMotion
{
    KELTO_SCRIPT_INTERFACE()
public:
    // A constant of each class.
    virtual BattleMotionType get_Type() = 0;
    // The motion's place in its report, set once when it is pushed.
    virtual int32_t get_Index() = 0;
    virtual void set_Index(int32_t value) = 0;
    // Files the motion's stage commands into the branch it plays in; the
    // kinds that show nothing file none.
    virtual void Execute(battlestage::Branch* branch) { (void)branch; }

protected:
    ~BattleMotion() = default;
};
}  // namespace vask::zuv::battle
