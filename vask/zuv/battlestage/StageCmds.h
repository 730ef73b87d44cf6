// The stage's commands: each is one step of a battle's presentation that a
// branch runs, with the others of its phase, as a coroutine on the stage
// battlefield; the phase ends when its last command has ended, and each
// command is then disposed (perhaps more than once).
//
// Timed commands start `delay` ms into their phase and hold it at least
// `timeout` ms from the start of their work; work that takes longer is
// never cut. Negative times count as 0.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/battle/BattlerMark.h"
#include "vask/zuv/battlestage/AvatarTriggers.h"

namespace vask::zuv::battlestage
{
class BattleStageEvents;
class StageBattlefield;
class StageBattler;

class StageCmd : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    // The command's run; none ends it in the next frame.
    KELTO_METHOD_DECL(virtual System::Collections::IEnumerator*, Execute, (StageBattlefield * battlefield)) = 0;
    KELTO_METHOD_DECL(virtual void, Dispose, ()) override {}
    // The command for the logs: its kind, a timed one's delay and time-out,
    // then what it carries ("BubbleCmd delay=500 timeout=0 mark=3 CRIT 40").
    KELTO_METHOD_DECL(virtual System::String*, Describe, ()) { return Described(nullptr); }

    // The battler the mark names, or none with one warning (the command
    // then ends at once).
    static StageBattler* FindBattler(StageBattlefield* battlefield, battle::BattlerMark mark, const char* command);
    // The mark of a stage battler: its id, camp, formation and place.
    static battle::BattlerMark MarkOf(StageBattler* battler);

protected:
    // The kind (and timing), then the details when there are any.
    System::String* Described(const char* details);
};

// A command whose run is its own coroutine, Command::Run. It adds nothing
// to the script record: the command's parent there is StageCmd.
template <class Command>
class CoroutineCmd : public StageCmd
{
public:
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override
    {
        return static_cast<Command*>(this)->Run(battlefield);
    }
};

class TimeoutCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    // A pause: one frame of work.
    KELTO_METHOD_DECL(static TimeoutCmd*, Create, (int32_t delay, int32_t timeout));
    KELTO_PROPERTY_GET_DECL(int32_t, Timeout, { return timeout; })
    KELTO_PROPERTY_GET_DECL(int32_t, Delay, { return delay; })
    // The delay, the work, then what is left of the time-out.
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;
    // The work; none waits one frame.
    KELTO_METHOD_DECL(virtual System::Collections::IEnumerator*, DelayExecute, (StageBattlefield * battlefield))
    {
        (void)battlefield;
        return nullptr;
    }

    KELTO_MEMBER(int32_t, delay);
    KELTO_MEMBER(int32_t, timeout);

protected:
    void Init(int32_t delayMs, int32_t timeoutMs);
    Kelto::Enumerator Timed(StageBattlefield* battlefield);
};

// Fires an animator trigger on the battler's figure, then waits a frame.
class TriggerAvatarCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    KELTO_METHOD_DECL(static TriggerAvatarCmd*, Create,
                      (int32_t delay, int32_t timeout, battle::BattlerMark battlerMark, AvatarState trigger));
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(battle::BattlerMark, battlerMark);
    KELTO_MEMBER(AvatarState, trigger);

private:
    Kelto::Enumerator Fire(StageBattlefield* battlefield);
};

// Starts the battler's vanishing as a fiber of its own and ends a frame
// later; the vanishing plays on.
class VanishCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    KELTO_METHOD_DECL(static VanishCmd*, Create, (int32_t delay, battle::BattlerMark battlerMark));
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;
    KELTO_METHOD_DECL(static Kelto::Enumerator, Vanish, (StageBattler * battler));
    System::String* Describe() override;
    KELTO_MEMBER(battle::BattlerMark, battlerMark);

private:
    Kelto::Enumerator Start(StageBattlefield* battlefield);
};

// The battler's skill use starts or ends (its event raised), then a frame.
class UseSkillStartCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    KELTO_METHOD_DECL(static UseSkillStartCmd*, Create, (battle::BattlerMark battlerMark, int64_t skillID));
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(battle::BattlerMark, battlerMark);
    KELTO_MEMBER(int64_t, skillID);

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

class UseSkillEndCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    KELTO_METHOD_DECL(static UseSkillEndCmd*, Create, (battle::BattlerMark battlerMark, int64_t skillID));
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(battle::BattlerMark, battlerMark);
    KELTO_MEMBER(int64_t, skillID);

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

// A frame, the battlefield's event that the battlers will run to their
// standing points, a frame.
class WillRunToStandingPointCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    KELTO_METHOD_DECL(static WillRunToStandingPointCmd*, Create, ());
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

// Whole seconds counted on the game's unscaled clock a frame at a time: a
// second has passed in the first frame that the frames since the last one
// add up to more than a second. The difference of two readings of the clock would count the
// same in exact arithmetic, but the script clocks are single precision:
// whether 60 frames of 1/60 s then read as more than a second depends on
// how far the clock has run (the same wait took 60 frames or 61 by how long
// the game had played before it), and from 2^17 s on (a day and a half) a
// reading moves in steps of a frame or more.
struct SecondTicks
{
    float sinceLast = 0.0f;
    // Adds the frame that has just run.
    void Frame();
    // True, and counting anew, when more than a second has passed since the last.
    bool Passed();
};

// The wait for the player's skill choice: the count from the tunable
// waiting time (automatic or manual battles' key) down past 0 in seconds
// of the unscaled clock (SecondTicks), ending early on a choice, or when a
// manual battle has become automatic; without a choice the lord gets its
// normal attack (manual) or the automatic pick.
class WaitSelecteSkillCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    KELTO_METHOD_DECL(static WaitSelecteSkillCmd*, Create, (int32_t delay, bool show, bool autoBattle));
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;
    void Dispose() override;
    KELTO_METHOD_DECL(void, HandleSkillSelected, (System::Object * info)) { (void)info; selected = true; }

    KELTO_MEMBER(bool, selected);
    KELTO_MEMBER(bool, autoBattle);
    KELTO_MEMBER(bool, show);
    KELTO_MEMBER(bool, subscribed);
    KELTO_MEMBER(System::Object*, handler);

private:
    Kelto::Enumerator Waiting(StageBattlefield* battlefield);
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};
}  // namespace vask::zuv::battlestage
