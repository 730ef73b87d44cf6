/*
 * Builds the argument objects that battler events hand to their listeners, and converts between
 * them and the stack-held BattlerEventValues. Each For factory starts from a fresh object and
 * fills in what its event carries, often by calling a simpler factory and adding to the result;
 * fields it leaves alone stay zero or null. The cause of an event is told by references: a skill
 * or a firer with its bout on one side, a buff on the other. Old HP and MP are stored as passed,
 * since nothing here reads them from a battler.
 */
#include "vask/zuv/battle/eventargs/ZuvBattlerEventArgs.h"

#include "vask/zuv/battle/BattleBuff.h"
#include "vask/zuv/battle/DropAward.h"
#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/battle/FireBout.h"
#include "vask/zuv/battle/SkillFirer.h"

namespace vask::zuv::battle
{
namespace
{
ZuvBattlerEventArgs* Make()
{
    return Kelto::New<ZuvBattlerEventArgs>();
}

// The direction lies in which of the two amounts is filled; callers pass 0 for the other.
// ForReducedMPBySkill(30, 100, skill) gives oldMP 100, reducedMP 30 and addedMP 0. The resulting
// MP is not stored.
ZuvBattlerEventArgs* OfMP(int32_t added, int32_t reduced, int32_t oldMP)
{
    ZuvBattlerEventArgs* args = Make();
    args->addedMP = added;
    args->reducedMP = reduced;
    args->oldMP = oldMP;
    return args;
}

// A new object's fields are zero and null already: set only the others.
template <class Slot, class Value>
void SetIfAny(Slot& slot, const Value& value)
{
    // A zero or null value is skipped, not written, so this suits only a fresh object: on a reused
    // one an old harm of 50 would survive a new harm of 0.
    if (value != Value{})
        slot = value;
}
}  // namespace

// The reverse of BattlerEventValues::Of for the fields both types have. Going through both loses
// hitType, immBuff, damage and attackTimesAddition, which come out at their defaults.
ZuvBattlerEventArgs* ZuvBattlerEventArgs::Of(const BattlerEventValues& values)
{
    ZuvBattlerEventArgs* args = Make();
    SetIfAny(args->oldMP, values.oldMP);
    SetIfAny(args->addedMP, values.addedMP);
    SetIfAny(args->reducedMP, values.reducedMP);
    SetIfAny(args->cure, values.cure);
    SetIfAny(args->oldHP, values.oldHP);
    SetIfAny(args->harm, values.harm);
    SetIfAny(args->immHarm, values.immHarm);
    SetIfAny(args->injuredType, values.injuredType);
    SetIfAny(args->actionNum, values.actionNum);
    // Get unwraps the reference, so SetIfAny compares a plain pointer with null.
    SetIfAny(args->skill, values.skill.Get());
    SetIfAny(args->firer, values.firer.Get());
    SetIfAny(args->bout, values.bout.Get());
    SetIfAny(args->buff, values.buff.Get());
    SetIfAny(args->dropAwards, values.dropAwards.Get());
    return args;
}

BattlerEventValues BattlerEventValues::Of(ZuvBattlerEventArgs* args)
{
    Kelto::NotNull(args);
    // Designated initializers must follow the declaration order of BattlerEventValues. A field
    // added there needs a line at the same place here and another in ZuvBattlerEventArgs::Of.
    return BattlerEventValues{.oldMP = args->oldMP,
                              .addedMP = args->addedMP,
                              .reducedMP = args->reducedMP,
                              .cure = args->cure,
                              .oldHP = args->oldHP,
                              .harm = args->harm,
                              .immHarm = args->immHarm,
                              .injuredType = args->injuredType,
                              .actionNum = args->actionNum,
                              .skill = args->skill.Get(),
                              .firer = args->firer.Get(),
                              .bout = args->bout.Get(),
                              .buff = args->buff.Get(),
                              .dropAwards = args->dropAwards.Get()};
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::get_EMPTY()
{
    // The initializer runs once, on the first call, and stores the same object in empty as well.
    // All callers then share it, so a mutator called on it would show in every later event that
    // uses it.
    static ZuvBattlerEventArgs* shared = empty = Kelto::New<ZuvBattlerEventArgs>();
    return shared;
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForAddMPBySkill(int32_t addedMP, int32_t oldMP, BattleSkill* skill)
{
    ZuvBattlerEventArgs* args = OfMP(addedMP, 0, oldMP);
    args->skill = skill;
    return args;
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForReducedMPBySkill(int32_t reducedMP, int32_t oldMP, BattleSkill* skill)
{
    ZuvBattlerEventArgs* args = OfMP(0, reducedMP, oldMP);
    args->skill = skill;
    return args;
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForAddMPByBuff(int32_t addedMP, int32_t oldMP, BattleBuff* buff)
{
    ZuvBattlerEventArgs* args = OfMP(addedMP, 0, oldMP);
    args->buff = buff;
    return args;
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForReducedMPByBuff(int32_t reducedMP, int32_t oldMP, BattleBuff* buff)
{
    ZuvBattlerEventArgs* args = OfMP(0, reducedMP, oldMP);
    args->buff = buff;
    return args;
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForAddMPRoundEnd(int32_t addedMP, int32_t oldMP)
{
    return OfMP(addedMP, 0, oldMP);
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForAddMPBattleNext(int32_t addedMP, int32_t oldMP)
{
    return OfMP(addedMP, 0, oldMP);
}

// Unlike ForHurtBySkill, this needs both a firer and a bout, because it reads through them.
ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForWillHurtBySkill(int32_t harm, SkillFirer* firer, FireBout* bout)
{
    ZuvBattlerEventArgs* args = Make();
    args->harm = harm;
    args->firer = firer;
    args->bout = bout;
    args->skill = Kelto::NotNull(firer)->skill;
    // The hit type is copied now, so a later judgement of the bout does not alter these arguments.
    args->hitType = Kelto::NotNull(bout)->get_HitType();
    return args;
}

// The skill field stays null here; a listener reaches the skill through the firer.
ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForHurtBySkill(int32_t harm, int32_t immHarm, InjuredType injuredType,
                                                         int32_t oldHP, SkillFirer* firer, FireBout* bout)
{
    ZuvBattlerEventArgs* args = Make();
    args->harm = harm;
    args->immHarm = immHarm;
    args->injuredType = injuredType;
    args->oldHP = oldHP;
    args->firer = firer;
    args->bout = bout;
    return args;
}

// Carries no old HP; ForHurtByBuff builds on this and adds it.
ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForWillHurtByBuff(int32_t harm, BattleBuff* buff)
{
    ZuvBattlerEventArgs* args = Make();
    args->harm = harm;
    args->buff = buff;
    return args;
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForHurtByBuff(int32_t harm, int32_t oldHP, BattleBuff* buff)
{
    ZuvBattlerEventArgs* args = ForWillHurtByBuff(harm, buff);
    args->oldHP = oldHP;
    return args;
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForDropAwardBySkill(DropAwards* awards, SkillFirer* firer, FireBout* bout)
{
    ZuvBattlerEventArgs* args = Make();
    args->dropAwards = awards;
    args->firer = firer;
    args->bout = bout;
    return args;
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForDropAwardByBuff(DropAwards* awards, BattleBuff* buff)
{
    ZuvBattlerEventArgs* args = Make();
    args->dropAwards = awards;
    args->buff = buff;
    return args;
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForCureBySkill(int32_t cure, int32_t oldHP, SkillFirer* firer, FireBout* bout)
{
    ZuvBattlerEventArgs* args = ForCured(cure, oldHP);
    args->firer = firer;
    args->bout = bout;
    return args;
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForCureByBuff(int32_t cure, int32_t oldHP, BattleBuff* buff)
{
    ZuvBattlerEventArgs* args = ForCured(cure, oldHP);
    args->buff = buff;
    return args;
}

// The base of both other cure factories. Called by itself it names no cause: firer, bout and buff
// stay null.
ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForCured(int32_t cure, int32_t oldHP)
{
    ZuvBattlerEventArgs* args = Make();
    args->cure = cure;
    args->oldHP = oldHP;
    return args;
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForBuffWillWork(BattleBuff* buff)
{
    ZuvBattlerEventArgs* args = Make();
    args->buff = buff;
    return args;
}

// Has the same content as ForBuffWillWork but is a new object, so an immunity set on the earlier
// event's arguments does not carry over to this one.
ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForBuffWork(BattleBuff* buff)
{
    return ForBuffWillWork(buff);
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForBuffRemove(BattleBuff* buff)
{
    return ForBuffWillWork(buff);
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForWillUseSkill(BattleSkill* skill)
{
    ZuvBattlerEventArgs* args = Make();
    args->skill = skill;
    return args;
}

// Shares its base with the end event; only the action number is added.
ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForUseSkill(SkillFirer* firer, int32_t actionNum)
{
    ZuvBattlerEventArgs* args = ForUseSkillEnd(firer);
    args->actionNum = actionNum;
    return args;
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForUseSkillEnd(SkillFirer* firer)
{
    ZuvBattlerEventArgs* args = Make();
    args->firer = firer;
    return args;
}

ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForSkillHit(SkillFirer* firer, FireBout* bout)
{
    ZuvBattlerEventArgs* args = ForUseSkillEnd(firer);
    args->bout = bout;
    return args;
}

// Stacks on ForSkillHit, which stacks on ForUseSkillEnd. Those two accept a null firer, but this
// one does not, as it takes the skill from it. ChangeDamage later overwrites the damage set here.
ZuvBattlerEventArgs* ZuvBattlerEventArgs::ForAfterCountDamage(SkillFirer* firer, FireBout* bout, int32_t damage)
{
    ZuvBattlerEventArgs* args = ForSkillHit(firer, bout);
    args->skill = Kelto::NotNull(firer)->skill;
    args->damage = damage;
    return args;
}

// Replaces all three values together and checks nothing between them. With harm 100,
// ChangeHarm(70, 30, type) leaves harm 70 and immHarm 30; a caller that wants the two to add up
// must work that out itself.
void ZuvBattlerEventArgs::ChangeHarm(int32_t newHarm, int32_t newImmHarm, InjuredType newInjuredType)
{
    harm = newHarm;
    immHarm = newImmHarm;
    injuredType = newInjuredType;
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::ZuvBattlerEventArgs)
