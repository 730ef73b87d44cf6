// The simulated battle: two teams whose formations (waves) are fought in
// rounds, each round cut into wheels, a wheel being a run of actors of one
// camp. It orders the actors, ends waves and the battle, caps the rounds at
// 30 per wave (a wave's counter starts at 1, so at most 29 are fought),
// grades the result and raises the battlefield's events. Every call runs to
// completion; it draws no numbers of its own.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/BattleType.h"
#include "vask/zuv/battle/BattleTeam.h"
#include "vask/zuv/core/Event.h"

namespace vask::zuv::battle
{
enum class BattlefieldState : int32_t
{
    CREATE = 0,
    START = 1,
    END = 2,
    FINISH = 3,
};
KELTO_ENUM(BattlefieldState)

enum class BattleMark : int32_t
{
    NO_PASS = 1,
    C = 2,
    B = 3,
    A = 4,
};
KELTO_ENUM(BattleMark)

enum class BattlefieldEventType : int32_t
{
    BATTLE_CREATED = 0,
    BATTLE_NEXT = 1,
    BATTLE_START = 2,
    ROUND_START = 3,
    WHEEL_START = 4,
    WHEEL_END = 5,
    WILL_ROUND_END = 6,
    ROUND_END = 7,
    BATTLE_END = 8,
    BATTLE_FINISH = 9,
};
KELTO_ENUM(BattlefieldEventType)
inline constexpr int32_t kBattlefieldEventTypeCount = 10;

// What one wheel closed.
class WheelReport : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static WheelReport* Create(bool roundEnd, bool battleEnd);
    bool get_RoundEnd() { return roundEnd; }
    bool get_BattleEnd() { return battleEnd; }

    KELTO_MEMBER(bool, roundEnd);
    KELTO_MEMBER(bool, battleEnd);
};

class ZuvBattlefield;

// A listener told of chosen battlefield events without a handler and an info
// for each: the battle recorder hears every wheel's start and end, hundreds
// a battle, which nothing else listens to.
class FieldTap
{
    KELTO_SCRIPT_INTERFACE()
public:
    // Told of a dispatch of a type of its mask before the type's event. A
    // tap reads the battle and changes nothing of it.
    virtual void HearField(BattlefieldEventType type, ZuvBattlefield* field) = 0;

protected:
    ~FieldTap() = default;
};

class ZuvBattlefield : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using FieldEvent = vask::core::Event<System::Object*, ZuvBattlefield*>;
    using Battlers = System::Collections::Generic::List<ZuvBattler*>;
    using Teams = System::Collections::Generic::List<BattleTeam*>;

    void Ctor();

    KELTO_MEMBER(int64_t, battlefieldID);
    KELTO_MEMBER(BattleType, type);
    KELTO_MEMBER(BattleTeam*, attackTeam);
    KELTO_MEMBER(BattleTeam*, defendTeam);

    int32_t get_Round() { return round; }
    int32_t get_WaveIndex() { return waveIndex; }
    BattlefieldState get_State() { return state; }
    // The round cap reached, or a current formation fallen.
    bool get_IsBattleEnd();
    bool get_AllSkillSelected();
    bool get_ForceFinish() { return forceFinish; }
    Teams* get_LastActivatedTeamList() { return lastActivatedTeamList; }
    BattleFormation* GetCurrFormation(Camp camp) { return camp == Camp::ATTACK ? currAttackFormation : currDefendFormation; }
    BattleTeam* GetTeam(Camp camp) { return camp == Camp::ATTACK ? attackTeam : defendTeam; }

    FieldEvent* GetEvent(BattlefieldEventType type);
    // Whether the type's event has a listener (none is made for the asking).
    bool Heard(BattlefieldEventType type);
    // The tap told of each dispatch of the types of the mask (a bit a type),
    // before the type's event. One tap a battlefield; none (or an empty mask)
    // takes it off.
    void SetTap(FieldTap* listener, uint32_t types);
    FieldTap* get_Tap() { return tap; }
    // The battlefield's raise of an event: the tap told, then the event
    // triggered. Read from the map where GetEvent finds it: an event not yet
    // made has no handler to call, and is made by the first one added.
    void Dispatch(BattlefieldEventType type)
    {
        const auto at = static_cast<uint32_t>(type);
        if (at >= static_cast<uint32_t>(kBattlefieldEventTypeCount))
            GetEvent(type);  // refuses the type
        if ((tappedEvents >> at & 1) != 0)
            static_cast<FieldTap*>(tap)->HearField(type, this);
        if (FieldEvent* event = (*eventMap)[static_cast<int32_t>(at)]; event != nullptr)
            event->Trigger(this, nullptr);
    }

    void Create();
    // Brings the next wave onto the field; false once the battle is over.
    bool NextBattle();
    bool Start();
    // One wheel; none outside a running wave.
    WheelReport* Fight();
    void Finish();
    // Drops the events' handlers and the map, the teams (disposed first), the
    // current formations and the action queue.
    void Dispose();
    // Fixed at the first call: NO_PASS while the defenders stand, else A, B
    // or C by 0, 1 or 2 and more fallen attackers.
    BattleMark Grade();
    bool IsTimeout();
    // The acting order of the round's battlers (negative: a first).
    static int32_t CompareActors(ZuvBattler* a, ZuvBattler* b);

private:
    // The same order with the speeds already read.
    static int32_t CompareBySpeeds(ZuvBattler* a, int32_t speedA, ZuvBattler* b, int32_t speedB);
    bool IsBattleFinished();
    bool IsRoundEnd();
    // Both formations on the field still fight.
    bool SidesLive();
    bool Advance(BattleTeam* team, BattleFormation*& current);
    // The battlers the two formations on the field have placed, and those
    // of them live, in field order.
    int32_t PlacedOnField();
    template <class Each>
    void ForLiveOnField(Each&& each);
    Battlers* LiveOnField();
    // After an action: the dead leave, then the live drop their spent buffs;
    // each sweep runs only when what it looks at changed since it last began.
    void SweepAfterAction();
    void SweepDead();
    void RemoveSpentBuffsOfLive();
    static constexpr int32_t kSweptOnStack = 32;
    WheelReport* Report(bool roundEnd, bool battleEnd);
    void OrderQueue();
    void Wheel();

    KELTO_MEMBER(bool, hasMark);
    KELTO_MEMBER(BattleMark, mark);
    KELTO_MEMBER(int32_t, round);
    KELTO_MEMBER(bool, newRound);
    KELTO_MEMBER(int32_t, waveIndex);
    KELTO_MEMBER(BattlefieldState, state);
    KELTO_MEMBER(Kelto::Array<FieldEvent*>*, eventMap);
    KELTO_MEMBER(FieldTap*, tap);
    KELTO_MEMBER(uint32_t, tappedEvents);
    KELTO_MEMBER(BattleFormation*, currAttackFormation);
    KELTO_MEMBER(BattleFormation*, currDefendFormation);
    // The round's order; the battlers before queueHead have had their turn
    // (passed, not taken out, which would move the rest).
    KELTO_MEMBER(Battlers*, actionOrderQueue);
    KELTO_MEMBER(int32_t, queueHead);
    // The sweeps' count of changes when the queue was last cleared of the dead.
    KELTO_MEMBER(uint32_t, queueSweptChanges);
    // The live battlers an action's energy sweep visits past those it holds
    // on the stack, kept between actions.
    KELTO_MEMBER(Battlers*, sweptLive);
    // The count of changes (BattleUtil::get_SweepChanges) each sweep saw as
    // it last began, and whether a sweep has run for a skip to hold: the
    // dead sweep's only once every dead battler it met left.
    KELTO_MEMBER(bool, deadSwept);
    KELTO_MEMBER(uint32_t, deadSweptChanges);
    KELTO_MEMBER(bool, spentSwept);
    KELTO_MEMBER(uint32_t, spentSweptChanges);
    // SidesLive's answer and the count of changes it was found at.
    KELTO_MEMBER(bool, sidesKnown);
    KELTO_MEMBER(bool, sidesLive);
    KELTO_MEMBER(uint32_t, sidesChanges);
    // The record each turn fills, and the wheel reports by round end and
    // battle end: the flows read them at once, so each is made once.
    KELTO_MEMBER(BattlerActionResult*, turnResult);
    KELTO_MEMBER(Kelto::Array<WheelReport*>*, wheelReports);
    KELTO_MEMBER(Teams*, lastActivatedTeamList);
    KELTO_MEMBER(bool, forceFinish);
};
}  // namespace vask::zuv::battle
