// A buff placed on one battler, as the battler, the skills and the other
// buffs see it. ZuvBattleBuff is the base of the buff kinds.
#pragma once

#include <cstdint>

#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/skill/BuffStatusType.h"
#include "vask/zuv/core/Event.h"

namespace vask::zuv::battle
{
class Battler;
class SkillFirer;
class FireBout;
class ZuvBattler;

class ZuvBattleBuff;

class BattleBuff : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using FinishEvent = vask::core::Event<System::Object*, BattleBuff*>;

    // The buff kinds' base behind the face, or none for another buff.
    virtual ZuvBattleBuff* AsZuvBattleBuff() { return nullptr; }

    // The buff's id within the battle.
    virtual int32_t get_BattleBuffID() = 0;
    // Whether the buff is still at work.
    virtual bool get_Working() = 0;
    // The holder.
    virtual Battler* get_Target() = 0;
    // The release that placed the buff and its bout; either may be none.
    virtual SkillFirer* get_Firer() = 0;
    virtual FireBout* get_Bout() = 0;
    // Advances the buff by one update point.
    virtual void Update() = 0;
    // Whether the buff applies to an event this release caused (none: no release).
    virtual bool CheckValid(SkillFirer* firer) = 0;
    // Whether the buff may stay after an action.
    virtual bool CheckEnergy() = 0;
    // Whether CheckEnergy may ever answer false, so that a holder without
    // such a buff passes its held buffs after an action at one test.
    virtual bool MayBeSpent() { return true; }
    // Raised by a kind whose work is spent.
    virtual FinishEvent* get_OnFinish() = 0;
    // The statuses the holder sums into its values.
    virtual bool HasStatus(skill::StatusKind kind) = 0;
    virtual skill::BuffStatusValue GetStatusValue(skill::StatusKind kind) = 0;
    // Both at once, for the holder's value reads: false, value untouched,
    // when the buff lacks the status.
    virtual bool TryGetStatusValue(skill::StatusKind kind, skill::BuffStatusValue& value)
    {
        if (!HasStatus(kind))
            return false;
        value = GetStatusValue(kind);
        return true;
    }
    // The same for a kind summed as integers (BuffStatusType::HasIntValues).
    virtual bool TryGetStatusInt(skill::StatusKind kind, int32_t& value)
    {
        skill::BuffStatusValue held;
        if (!TryGetStatusValue(kind, held))
            return false;
        value = skill::BuffStatusType::HeldInt(kind, held);
        return true;
    }
    // A bit per status kind the buff may hold (kinds 1 to 76 and 201 to 241
    // as bits 1 to 76 and 77 to 117), for the holder to pass the buffs that
    // cannot touch a value; every bit unless a kind knows better.
    virtual void GetStatusKinds(uint64_t& low, uint64_t& high)
    {
        low = ~uint64_t(0);
        high = ~uint64_t(0);
    }
    // Whether the statuses of the value kinds (1 to 76) keep their values
    // and their validity while the buff is held (no test of health or of
    // the release, values of the row and the skill level alone), so that
    // the holder may keep its value reads until its held buffs change;
    // false unless a kind knows better.
    virtual bool HasSteadyValues() { return false; }
    // The holder's event at which the buff's round count advances; none for
    // a buff that never counts.
    virtual bool GetUpdatePoint(BattlerEventType& point)
    {
        (void)point;
        return false;
    }
    // Adds (or removes) the buff's handlers to the holder's events.
    virtual void Listen(ZuvBattler* holder, bool add)
    {
        (void)holder;
        (void)add;
    }
    // Drops what the buff holds once it has left its holder.
    virtual void Dispose() {}
};
}  // namespace vask::zuv::battle
