// One fighter on the simulated battlefield: the fighter's values for this
// battle summed with the statuses of the buffs it holds, its battle skills
// and the hand-picked one, harm, healing and energy, and a typed event for
// each step, which buffs, skills and the recorder watch and may change.
// Buffs are walked in ascending buff id, so every sum replays in one order.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/Generic/SortedList.h"
#include "vask/zuv/basal/Position.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/battle/BattleBuff.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/battle/DropAward.h"
#include "vask/zuv/battle/Battler.h"
#include "vask/zuv/battle/BattlerMark.h"
#include "vask/zuv/battle/eventargs/ZuvBattlerEventArgs.h"
#include "vask/zuv/battle/skill/BuffStatusType.h"
#include "vask/zuv/core/Event.h"
#include "vask/zuv/core/lua/LuaAccessible.h"

namespace vask::zuv::fighter
{
class FighterModel;
}

namespace vask::zuv::battle
{
class BattleFormation;
class BuffGuardian;
class FireBout;
class ZuvBattleBuff;
class SkillFirer;
class ZuvBattlefield;

// The record of one battler's turn: the actor and the skill it used.
class BattlerActionResult : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(Battler*, battler);
    KELTO_MEMBER(BattleSkill*, usedSkill);
};

class ZuvBattler;

// A listener told of chosen events of a battler without an event, a handler
// and an info for each: the battle recorder hears two dozen events of every
// battler, raised by the thousand a battle, and makes a motion of each.
class BattlerTap : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The values are the raise's, on its stack, for the call only: a raise
    // only the tap hears makes no arguments object. A tap reads the battle
    // and changes nothing of it: after a raise only the tap hears, the
    // battler sweeps no buffs. A tap given a "will" type hears its values
    // without what only those arguments carry (BattlerEventValues).
    virtual void Hear(BattlerEventType type, ZuvBattler* sender, const BattlerEventValues& values) = 0;
};

// The keys rule scripts read a battler's values by, each the value of the
// getter of its name; the table of them is made once for every battler.
class BattlerLuaKeys : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr const char* MAX_MP = "maxMP";
    static constexpr const char* MP = "MP";
    static constexpr const char* MAX_HP = "maxHP";
    static constexpr const char* HP = "HP";
    static constexpr const char* ATTACK = "attack";
    static constexpr const char* PHY_DEFEND = "phyDefend";
    static constexpr const char* MAG_DEFEND = "magDefend";
    static constexpr const char* ATTACK_SPEED = "attackSpeed";
    static constexpr const char* CRIT = "crit";
    static constexpr const char* CRIT_DAMAGE = "critDamage";
    static constexpr const char* DECRIT = "decrit";
    static constexpr const char* MP_REVERT = "MPRevert";
    static constexpr const char* HIT = "hit";
    static constexpr const char* AVOID = "avoid";
    static constexpr const char* BLOCK = "block";
    static constexpr const char* STRIKE = "strike";
    static constexpr const char* CURE = "cure";
    static constexpr const char* BE_CURE = "beCure";
    static constexpr const char* DAMAGE_INC_PCT = "damageIncPct";
    static constexpr const char* DAMAGE_RED_PCT = "damageRedPct";
    static constexpr const char* DAMAGE_INC = "damageInc";
    static constexpr const char* DAMAGE_RED = "damageRed";
    static constexpr const char* HP_REVERT = "HPRevert";
    static constexpr const char* LEVEL = "level";

    using Table = System::Collections::Generic::Dictionary<System::String*, int32_t>;
    // Each key's place in the list above.
    static Table* GetTable();
    // Each of the count names' place among them, for a reader's switch over
    // the places (the firer's and the bout's keys too).
    static Table* MakeTable(const char* const* names, int32_t count);
    KELTO_STATIC_MEMBER(Table*, table);
};

class ZuvBattler : public Battler, public vask::core::LuaAccessible, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(Battler)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::core::LuaAccessible>())
                            .Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using BattlerEvent = vask::core::Event<ZuvBattlerEventArgs*, Battler*>;
    using Skills = System::Collections::Generic::List<BattleSkill*>;
    using Buffs = System::Collections::Generic::List<BattleBuff*>;
    using HeldBuffs = System::Collections::Generic::SortedList<int32_t, BattleBuff*>;
    using Guardians = System::Collections::Generic::SortedList<int32_t, BuffGuardian*>;

    void Ctor();
    // The battler behind the face; InvalidCastException for another kind,
    // NullReferenceException for none.
    static ZuvBattler* Of(Battler* battler)
    {
        if (Kelto::NotNull(battler)->isFieldBattler)
            return static_cast<ZuvBattler*>(battler);
        if (ZuvBattler* own = battler->AsZuvBattler())
            return own;
        return Kelto::Cast<ZuvBattler>(battler);
    }
    ZuvBattler* AsZuvBattler() override { return this; }
    ZuvBattler* get_Self() { return this; }

    // Read by rule scripts: the boxed value of the key's getter; none for
    // another key.
    System::Object* GetByLuaIndex(System::String* key) override;
    // Made on the first request and kept until Dispose.
    vask::core::LuaPObjectProxy* GetLuaProxy() override;
    // Lets go of the events and their handlers, the fighter row, the
    // skills, the awards still to drop and the held buffs with their
    // guardians, and the Lua proxy, so that Lua holds nothing of it. The
    // battler is not usable afterwards.
    void Dispose() override;

    // The builder's fields.
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(int32_t, sBattlerID);
    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(int32_t, itemID);
    KELTO_MEMBER(int32_t, level);
    KELTO_MEMBER(basal::domain::FighterType, fighterType);
    KELTO_MEMBER(int32_t, positionIndex);
    KELTO_MEMBER(basal::Position, position);
    KELTO_MEMBER(Camp, camp);
    KELTO_MEMBER(fighter::FighterModel*, fighterModel);
    KELTO_MEMBER(Skills*, skillList);
    KELTO_MEMBER(ZuvBattlefield*, battlefield);
    // Awards still to drop, in falling threshold order.
    KELTO_MEMBER(ZuvBattlerEventArgs::DropAwards*, dropAwardList);
    KELTO_MEMBER(int32_t, maxMP);
    KELTO_MEMBER(int32_t, mp);
    KELTO_MEMBER(int32_t, maxHP);
    KELTO_MEMBER(int32_t, hp);
    KELTO_MEMBER(int32_t, lowestHP);
    // Base values, in the battler message's order.
    KELTO_MEMBER(int32_t, attack);
    KELTO_MEMBER(int32_t, phyDefend);
    KELTO_MEMBER(int32_t, magDefend);
    KELTO_MEMBER(int32_t, attackSpeed);
    KELTO_MEMBER(int32_t, crit);
    KELTO_MEMBER(int32_t, critDamage);
    KELTO_MEMBER(int32_t, critDamagePct);
    KELTO_MEMBER(int32_t, stab);
    KELTO_MEMBER(int32_t, decrit);
    KELTO_MEMBER(int32_t, hit);
    KELTO_MEMBER(int32_t, avoid);
    KELTO_MEMBER(int32_t, block);
    KELTO_MEMBER(int32_t, strike);
    KELTO_MEMBER(int32_t, cure);
    KELTO_MEMBER(int32_t, beCure);
    KELTO_MEMBER(int32_t, damageIncPct);
    KELTO_MEMBER(int32_t, damageRedPct);
    KELTO_MEMBER(int32_t, damageInc);
    KELTO_MEMBER(int32_t, damageRed);
    KELTO_MEMBER(int32_t, hpRevert);
    KELTO_MEMBER(int32_t, mpRevert);
    KELTO_MEMBER(int32_t, phyDamIncPct);
    KELTO_MEMBER(int32_t, magDamIncPct);
    KELTO_MEMBER(int32_t, phyDamRedPct);
    KELTO_MEMBER(int32_t, magDamRedPct);
    KELTO_MEMBER(int32_t, phyDamInc);
    KELTO_MEMBER(int32_t, magDamInc);
    KELTO_MEMBER(int32_t, phyDamRed);
    KELTO_MEMBER(int32_t, magDamRed);
    KELTO_MEMBER(int32_t, mpRevertRound);

    // Battler.
    int32_t get_ID() override { return id; }
    int32_t get_Level() override { return level; }
    int32_t get_HP() override { return hp; }
    int32_t get_MaxHP() override { return maxHP; }
    int32_t get_Attack() override;
    int32_t get_Cure() override;
    int32_t get_SBattlerID() { return sBattlerID; }
    System::String* get_Name() { return name; }
    int32_t get_ItemID() { return itemID; }
    int32_t get_PositionIndex() { return positionIndex; }
    basal::Position get_Position() { return position; }
    fighter::FighterModel* get_FighterModel() { return fighterModel; }
    ZuvBattlefield* get_Battlefield() { return battlefield; }
    bool get_Live() { return hp > 0; }
    Camp get_Camp() { return camp; }
    basal::domain::FighterType get_FighterType() { return fighterType; }
    Skills* get_SkillList() { return skillList; }
    void set_SkillList(Skills* value) { skillList = value; }
    BattleSkill* get_SelectedSkill() { return selectedSkill; }
    bool get_SkillSelected() { return selectedSkill != nullptr; }
    int32_t get_AttackTimesAddition() { return attackTimesAddition; }

    // Values: the percent form (1 + P_PCT - N_PCT) x base + P - N at single
    // precision, toward zero; the plain form base + P - N wrapping in 32 bits.
    int32_t get_MaxMP() { return maxMP; }
    int32_t get_MP() { return mp; }
    int32_t get_LowestHP() { return lowestHP; }
    // MP over MaxMP; a cap of 0 or less reads 0, not the division's
    // infinity or no number, which no caller could compare.
    float get_MPRatio();
    int32_t get_PhyDefend();
    int32_t get_MagDefend();
    int32_t get_AttackSpeed();
    int32_t get_Crit();
    int32_t get_Decrit();
    int32_t get_Hit();
    int32_t get_Avoid();
    int32_t get_Block();
    int32_t get_Strike();
    int32_t get_Stab();
    int32_t get_CritDamage();
    int32_t get_CritDamagePct();
    int32_t get_BeCure();
    int32_t get_DamageIncPct();
    int32_t get_DamageRedPct();
    int32_t get_DamageInc();
    int32_t get_DamageRed();
    int32_t get_PhyDamIncPct();
    int32_t get_MagDamIncPct();
    int32_t get_PhyDamRedPct();
    int32_t get_MagDamRedPct();
    int32_t get_PhyDamInc();
    int32_t get_MagDamInc();
    int32_t get_PhyDamRed();
    int32_t get_MagDamRed();
    int32_t get_HPRevert() { return hpRevert; }
    int32_t get_MPRevert() { return mpRevert; }
    int32_t get_MPRevertRound() { return mpRevertRound; }

    // The kind's default overlaid, in ascending buff id, with the value of
    // every held buff that is valid for the current release and has the kind.
    skill::BuffStatusValue GetStatusValue(skill::StatusKind kind);
    // The values GetStatusValue overlays, in ascending buff id: each held
    // buff's value of the kind when the buff is valid for the current
    // release and has the kind.
    Kelto::Array<skill::BuffStatusValue>* GetStatusValues(skill::StatusKind kind);
    // Whether a held buff may hold the kind.
    bool MayHold(skill::StatusKind kind);
    // Counts the held kinds again after `changed` came or went, and forgets
    // the kept reads it may touch (none: anything may have changed).
    void CountHeldKinds(BattleBuff* changed);
    // The same for a buff that came beside the held ones: its kinds join.
    void AddHeldKinds(BattleBuff* added, ZuvBattleBuff* own);

    // The mark of its id, made at the first ask: the recorder names the
    // battler in nearly every motion, and the id never changes once built.
    BattlerMark get_Mark();

    // Events: one per type, made on first use; handlers run in the order added.
    // Every buff's listening and every raise asks: one made is found here.
    BattlerEvent* GetEvent(BattlerEventType type)
    {
        const auto at = static_cast<uint32_t>(type);
        if (at < static_cast<uint32_t>(kBattlerEventTypeCount))
            if (BattlerEvent* made = eventMap->Elements()[at].Get())
                return made;
        return MakeEvent(type);
    }
    // A handler that does nothing, for a listener that must listen to an
    // event it makes nothing of: alone on an event it is no listener.
    static BattlerEvent::Handler* get_Ignoring();
    // Whether the type's event has a listener now (else a raise does
    // nothing, and its arguments need not be made). Most of the events a
    // turn asks about were never listened to: the mask of the events made
    // or tapped answers here, before any call.
    bool Heard(BattlerEventType type) { return MayHear(type) && HeardMade(type); }
    // Heard's first test: false for a type whose event was neither made nor
    // tapped, which nobody can hear.
    bool MayHear(BattlerEventType type)
    {
        const auto at = static_cast<uint32_t>(type);
        return at >= static_cast<uint32_t>(kBattlerEventTypeCount) || (heardEvents >> at & 1) != 0;
    }
    void DispatchEvent(BattlerEventType type, ZuvBattlerEventArgs* args);
    // The tap told of each raise of the types of the mask (a bit a type),
    // before the type's event: give it only types whose event has no
    // handler yet, so that listeners still hear in the order they came.
    // One tap a battler; none (or an empty mask) takes it off.
    void SetTap(BattlerTap* listener, uint64_t types);
    KELTO_PROPERTY_GET_DECL(BattlerTap*, Tap, { return tap; })
    // The type's event when made, else none (asking makes nothing).
    BattlerEvent* MadeEvent(BattlerEventType type);

    // Harm, clamped to 0 and up; listeners of the "will" event may change a
    // skill's harm. Returns the harm after them, before the remaining life
    // limits it.
    int32_t Injured(int32_t harm, SkillFirer* firer, FireBout* bout);
    int32_t Injured(int32_t harm, BattleBuff* buff);
    // Healing scaled by BeCure, plus the firer's skill's added damage for a
    // skill; never above MaxHP, never negative.
    int32_t Cured(int32_t cureValue, SkillFirer* firer, FireBout* bout);
    int32_t Cured(int32_t cureValue, BattleBuff* buff);
    // Plain healing: no scaling and no "will" event.
    int32_t Cured(int32_t cureValue);
    int32_t InnerCured(int32_t cureValue, int32_t addValue);
    // Energy: nothing while not live; the firer and buff forms also nothing
    // for 0 and raise the asked value, the round-end and next-battle forms
    // nothing below 1 and raise the applied amount.
    int32_t AddMP(int32_t value, SkillFirer* firer);
    int32_t AddMP(int32_t value, BattleBuff* buff);
    int32_t ReduceMP(int32_t value, SkillFirer* firer);
    int32_t ReduceMP(int32_t value, BattleBuff* buff);
    int32_t AddMPRoundEnd(int32_t value);
    int32_t AddMPBattleNext(int32_t value);

    // Held buffs by buff id. A buff the "will work" listeners make immune is
    // not held; an accepted one gets a guardian, which listens before it.
    // A buff removed while an event of this battler is being raised is
    // disposed once that raise returns, so its handlers still read the
    // values they had.
    void AddBuff(BattleBuff* buff);
    void RemoveBuff(int32_t battleBuffID);
    // A spare guardian, or none.
    BuffGuardian* TakeSpareGuardian();
    // A disposed buff of the kind (BuffKind's number), or none; a buff
    // this battler disposed joins its kind's chain.
    ZuvBattleBuff* TakeSpareBuff(int32_t kind);
    // The buff's place in the made list plus one, taken there when it has none.
    int32_t MadePlace(ZuvBattleBuff* buff);
    int32_t AddMade(ZuvBattleBuff* buff);
    // A disposed buff of the kinds joins its kind's chain, at its place.
    void KeepSpareAt(ZuvBattleBuff* own, int32_t place);
    void ClearBuff();
    Buffs* FindAllBuff(Kelto::Delegate<bool(BattleBuff*)>* match);
    // Removes the held buffs whose energy is spent, in holding order.
    void RemoveSpentBuffs();

    // The turn: choose the skill, aim with its scan mode at the target side,
    // pay, release, gain; false (nothing raised, no energy spent) without a
    // skill or an aim.
    bool UseSkill(int32_t actionNum, BattleSkill* skill, BattlerActionResult* actionResult);
    // Uses every passive skill of the list, in order.
    void ReleaseRassiveSkill();
    // Listening to the battlefield's round start, round end and wave end.
    void AddFieldListener(ZuvBattlefield* field);
    void RemoveFieldListener(ZuvBattlefield* field);

    // The skill of this turn: the given one; else under SILENCE the first of
    // the list; else the hand-picked one while affordable, else the fighter
    // row's automatic choice. False when there is none.
    bool ChooseSkill(BattleSkill* given, BattleSkill*& chosen);
    virtual bool DoSelectSkill(BattleSkill*& chosen);
    // The first skill of the id; an unknown id keeps the pick.
    void SelectSkill(int64_t skillID);

    // Turn hooks and the battlefield's round events.
    bool CanAction();
    void StartAction();
    void EndAction();
    virtual bool CanRemove() { return true; }
    void StartRemove();
    void EndRemove();
    virtual void DoRoundStart();
    // The round's energy; the hand-picked skill is cleared.
    virtual void DoRoundEnd();
    // The end of a wave: a live battler regains MPRevert and, unless a
    // totem, HPRevert life.
    virtual void DoBattleEnd();
    int32_t AfterCountDamage(SkillFirer* firer, FireBout* bout, int32_t damage);
    // The release points around a use and each attack: the packs of the
    // point; before a hit, a blinded releaser misses.
    void BeforeRelease(SkillFirer* firer);
    void AfterRelease(SkillFirer* firer);
    skill::HitType BeforeHit(SkillFirer* firer, FireBout* bout);
    void AfterHit(SkillFirer* firer, FireBout* bout);

    void SetLowestHP(int32_t value) { lowestHP = value; }
    // From the front, every award whose threshold is at or above hp, up to
    // the first lower one; false when none (or no list).
    bool TakeDropAwards(ZuvBattlerEventArgs::DropAwards*& awards, int32_t hp);

private:
    using FieldInfo = vask::core::EventInfo<System::Object*, ZuvBattlefield*>;
    void OnFieldRoundStart(FieldInfo* info);
    void OnFieldRoundEnd(FieldInfo* info);
    void OnFieldBattleEnd(FieldInfo* info);
    int32_t StatusInt(skill::StatusKind kind);
    int32_t PercentForm(int32_t slot, int32_t base, skill::StatusKind p, skill::StatusKind n, skill::StatusKind pPct,
                        skill::StatusKind nPct);
    int32_t PlainForm(int32_t slot, int32_t base, skill::StatusKind p, skill::StatusKind n);
    bool Kept(int32_t slot, int32_t base, int32_t& value);
    int32_t Keep(int32_t slot, int32_t base, int32_t value, uint64_t kindsLow, uint64_t kindsHigh);
    int32_t TakeHarm(int32_t harm);
    // The battle changes hp only here, so that a battler falling or coming
    // back tells the sweeps after an action (BattleUtil::NoteSweepChange).
    void SetHP(int32_t value);
    // Heard for an event made, or a type out of range.
    bool HeardMade(BattlerEventType type);
    // GetEvent for an event not made yet, or a type out of range.
    BattlerEvent* MakeEvent(BattlerEventType type);
    // DispatchEvent once Heard has said yes.
    void Raise(BattlerEventType type, ZuvBattlerEventArgs* args);
    // Whether a raise of the type is heard by the tap alone (no listener of
    // its event).
    bool TapAlone(BattlerEventType type)
    {
        const auto at = static_cast<uint32_t>(type);
        if (at >= static_cast<uint32_t>(kBattlerEventTypeCount) || (tappedEvents >> at & 1) == 0)
            return false;
        // Listeners that came and went often leave their event made and empty.
        BattlerEvent* event = eventMap->Elements()[at].Get();
        return event == nullptr || event->get_Count() == 0;
    }
    // A raise once MayHear has said yes: the tap alone is told the values,
    // with no arguments object and without Heard's further tests; else,
    // when heard, listeners get a new arguments object of them.
    void Tell(BattlerEventType type, const BattlerEventValues& values);
    // The same for an event that carries nothing (listeners get EMPTY).
    void TellEmpty(BattlerEventType type);
    // Tell's way to the listeners when the tap is not alone: a new
    // arguments object of the values, or EMPTY for none.
    [[gnu::noinline]] void TellListeners(BattlerEventType type, const BattlerEventValues* values);
    void ForgetKeptReads(uint64_t changedLow, uint64_t changedHigh);
    // A flag a turn or an attack reads (no action, silence, blindness, a bit
    // each), kept until a buff holding its kind comes or goes while only
    // steady buffs hold the kind: their rows are always valid and their flag
    // is their row's, so the read could not change.
    bool FlagRead(int32_t slot, skill::StatusKind kind)
    {
        if ((keptFlags >> slot & 1u) != 0)
            return (flagValues >> slot & 1u) != 0;
        return ReadFlag(slot, kind);
    }
    bool ReadFlag(int32_t slot, skill::StatusKind kind);
    void ForgetKeptFlags(uint64_t changedLow, uint64_t changedHigh);
    // The guardian of a held buff, and its setting when the buff comes.
    BuffGuardian* GuardianOf(BattleBuff* held);
    void SetGuardian(BattleBuff* held, BuffGuardian* guardian);

    KELTO_MEMBER(int32_t, attackTimesAddition);
    KELTO_MEMBER(HeldBuffs*, heldBuffs);
    // The union of the held buffs' kinds (BattleBuff::GetStatusKinds), so
    // that a value no held buff touches
    // reads its base without a walk. Counted again as buffs come and go.
    KELTO_MEMBER(uint64_t, heldKindsLow);
    KELTO_MEMBER(uint64_t, heldKindsHigh);
    // The kinds of held buffs whose values or validity may change while
    // held (BattleBuff::HasSteadyValues): reads of them are never kept.
    KELTO_MEMBER(uint64_t, unsteadyKindsLow);
    KELTO_MEMBER(uint64_t, unsteadyKindsHigh);
    // Whether a held buff may be spent (BattleBuff::MayBeSpent).
    KELTO_MEMBER(bool, spendable);
    // The value reads kept until a buff holding one of their kinds comes or
    // goes: a bit per read, per read its base and result, and per kind (as
    // held kinds are numbered) the reads of it, so that a read whose base is
    // the same and whose kinds only steady buffs hold gives its result again.
    KELTO_MEMBER(uint32_t, keptReads);
    KELTO_MEMBER(uint32_t, keptFlags);
    KELTO_MEMBER(uint32_t, flagValues);
    KELTO_MEMBER(Kelto::Array<int32_t>*, keptValues);
    KELTO_MEMBER(Kelto::Array<int32_t>*, kindReads);
    // The guardians of held buffs of other kinds than ZuvBattleBuff's, which
    // hold their own (made with the first such buff).
    KELTO_MEMBER(Guardians*, guardians);
    KELTO_MEMBER(int32_t, raising);
    // The buffs removed during the raise, in removal order, as places: a
    // buff of the kinds by its place in the made list plus one, another by
    // its place in leftOthers, negated, less one. A place is a number, so
    // noting one is no store the collector's barrier must see.
    KELTO_MEMBER(Kelto::Array<int32_t>*, leftBuffs);
    KELTO_MEMBER(int32_t, leftCount);
    KELTO_MEMBER(Buffs*, leftOthers);
    // Guardians of removed buffs, chained through their next spare: those
    // taken off while an event was raising wait in the left chain until the
    // raise returns (a walk of an event's handlers may still reach them), then
    // join the spare chain, from which the next accepted buff's guardian
    // comes with its handlers made.
    KELTO_MEMBER(BuffGuardian*, leftGuardians);
    KELTO_MEMBER(BuffGuardian*, spareGuardians);
    // Every buff of the kinds this battler has disposed, each once, at the
    // place its madeAt names; per buff kind, the chain of the disposed ones
    // no raise can reach any more, as places plus one (0 ends it), through
    // each buff's nextSpareAt. The buffs move between the chains and the
    // held list hundreds of times a battle, and a chain of numbers moves
    // them without a store the collector's barrier must see; the list takes
    // a buff once, the first time it is disposed here.
    KELTO_MEMBER(Kelto::Array<ZuvBattleBuff*>*, madeBuffs);
    KELTO_MEMBER(int32_t, madeCount);
    KELTO_MEMBER(Kelto::Array<int32_t>*, spareHeads);
    KELTO_MEMBER(SkillFirer*, currFirer);
    KELTO_MEMBER(vask::core::LuaPObjectProxy*, luaProxy);
    KELTO_MEMBER(BattleSkill*, selectedSkill);
    KELTO_MEMBER(Kelto::Array<BattlerEvent*>*, eventMap);
    // A bit per event the map has made (GetEvent is the only maker) or the
    // tap has heard: an event of neither has no listener.
    KELTO_MEMBER(uint64_t, heardEvents);
    KELTO_MEMBER(BattlerTap*, tap);
    KELTO_MEMBER(uint64_t, tappedEvents);
    KELTO_MEMBER(BattlerMark, mark);
    KELTO_MEMBER(bool, marked);
    // Per skill of skillList (as rankedVersion found it, under rankedRow):
    // whether the row ranks it, its priority and its energy cost.
    KELTO_MEMBER(Kelto::Array<int32_t>*, skillRanks);
    KELTO_MEMBER(Skills*, rankedSkills);
    KELTO_MEMBER(int32_t, rankedVersion);
    KELTO_MEMBER(fighter::FighterModel*, rankedRow);
    BattleSkill* AutomaticSkill();
};
}  // namespace vask::zuv::battle
