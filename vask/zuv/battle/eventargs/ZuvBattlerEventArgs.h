// The one argument of every battler event. Listeners read what happened
// from it, and the listeners of four events change it before the battler
// goes on: ChangeHarm (WILL_HURT_BY_SKILL), SetImmuneBuff (BUFF_WILL_WORK),
// ChangeDamage (AFTER_COUNT_DAMAGE) and ChangeAttackTimesAddition
// (WILL_USE_SKILL). Every raise gets a fresh object from its event's
// factory; the nine events that carry nothing share EMPTY. The per-event
// names below are this class under the name of the event's view.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"

#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/skill/SkillEnums.h"

namespace vask::zuv::battle
{
class BattleSkill;
class SkillFirer;
class FireBout;
class BattleBuff;
class DropAward;
struct BattlerEventValues;

class ZuvBattlerEventArgs : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using DropAwards = System::Collections::Generic::List<DropAward*>;
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, get_EMPTY, ());

    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForAddMPBySkill,
                      (int32_t addedMP, int32_t oldMP, BattleSkill* skill));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForReducedMPBySkill,
                      (int32_t reducedMP, int32_t oldMP, BattleSkill* skill));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForAddMPByBuff, (int32_t addedMP, int32_t oldMP, BattleBuff* buff));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForReducedMPByBuff,
                      (int32_t reducedMP, int32_t oldMP, BattleBuff* buff));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForAddMPRoundEnd, (int32_t addedMP, int32_t oldMP));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForAddMPBattleNext, (int32_t addedMP, int32_t oldMP));
    // skill: the firer's; hitType: the bout's latest judgement.
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForWillHurtBySkill,
                      (int32_t harm, SkillFirer* firer, FireBout* bout));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForHurtBySkill,
                      (int32_t harm, int32_t immHarm, InjuredType injuredType, int32_t oldHP, SkillFirer* firer,
                       FireBout* bout));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForWillHurtByBuff, (int32_t harm, BattleBuff* buff));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForHurtByBuff, (int32_t harm, int32_t oldHP, BattleBuff* buff));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForCureBySkill,
                      (int32_t cure, int32_t oldHP, SkillFirer* firer, FireBout* bout));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForCureByBuff, (int32_t cure, int32_t oldHP, BattleBuff* buff));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForCured, (int32_t cure, int32_t oldHP));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForBuffWillWork, (BattleBuff * buff));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForBuffWork, (BattleBuff * buff));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForBuffRemove, (BattleBuff * buff));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForWillUseSkill, (BattleSkill * skill));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForUseSkill, (SkillFirer * firer, int32_t actionNum));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForUseSkillEnd, (SkillFirer * firer));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForSkillHit, (SkillFirer * firer, FireBout* bout));
    // skill: the firer's.
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForDropAwardBySkill,
                      (DropAwards * awards, SkillFirer* firer, FireBout* bout));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForDropAwardByBuff, (DropAwards * awards, BattleBuff* buff));
    KELTO_METHOD_DECL(static ZuvBattlerEventArgs*, ForAfterCountDamage,
                      (SkillFirer * firer, FireBout* bout, int32_t damage));

    // A new object of the values, for a raise with listeners of its event.
    static ZuvBattlerEventArgs* Of(const BattlerEventValues& values);

    // The mutators.
    KELTO_METHOD_DECL(void, ChangeHarm, (int32_t newHarm, int32_t newImmHarm, InjuredType newInjuredType));
    KELTO_METHOD_DECL(void, SetImmuneBuff, ()) { immBuff = true; }
    KELTO_METHOD_DECL(void, ChangeDamage, (int32_t value)) { damage = value; }
    KELTO_METHOD_DECL(void, ChangeAttackTimesAddition, (int32_t value)) { attackTimesAddition = value; }

    KELTO_METHOD_DECL(int32_t, get_OldMP, ()) { return oldMP; }
    KELTO_METHOD_DECL(int32_t, get_AddedMP, ()) { return addedMP; }
    KELTO_METHOD_DECL(int32_t, get_ReducedMP, ()) { return reducedMP; }
    KELTO_METHOD_DECL(int32_t, get_Cure, ()) { return cure; }
    KELTO_METHOD_DECL(int32_t, get_OldHP, ()) { return oldHP; }
    KELTO_METHOD_DECL(BattleSkill*, get_Skill, ()) { return skill; }
    KELTO_METHOD_DECL(skill::HitType, get_HitType, ()) { return hitType; }
    KELTO_METHOD_DECL(SkillFirer*, get_Firer, ()) { return firer; }
    KELTO_METHOD_DECL(FireBout*, get_Bout, ()) { return bout; }
    KELTO_METHOD_DECL(int32_t, get_Harm, ()) { return harm; }
    KELTO_METHOD_DECL(int32_t, get_ImmHarm, ()) { return immHarm; }
    KELTO_METHOD_DECL(InjuredType, get_InjuredType, ()) { return injuredType; }
    KELTO_METHOD_DECL(BattleBuff*, get_Buff, ()) { return buff; }
    KELTO_METHOD_DECL(bool, get_Immbuff, ()) { return immBuff; }
    KELTO_METHOD_DECL(int32_t, get_Damage, ()) { return damage; }
    KELTO_METHOD_DECL(int32_t, get_AttackTimesAddition, ()) { return attackTimesAddition; }
    KELTO_METHOD_DECL(int32_t, get_ActionNum, ()) { return actionNum; }
    KELTO_METHOD_DECL(DropAwards*, get_DropAwards, ()) { return dropAwards; }

    KELTO_MEMBER(int32_t, oldMP);
    KELTO_MEMBER(int32_t, addedMP);
    KELTO_MEMBER(int32_t, reducedMP);
    KELTO_MEMBER(int32_t, cure);
    KELTO_MEMBER(int32_t, oldHP);
    KELTO_MEMBER(BattleSkill*, skill);
    KELTO_MEMBER(skill::HitType, hitType);
    KELTO_MEMBER(SkillFirer*, firer);
    KELTO_MEMBER(FireBout*, bout);
    KELTO_MEMBER(int32_t, harm);
    KELTO_MEMBER(int32_t, immHarm);
    KELTO_MEMBER(InjuredType, injuredType);
    KELTO_MEMBER(BattleBuff*, buff);
    KELTO_MEMBER(bool, immBuff);
    KELTO_MEMBER(int32_t, damage);
    KELTO_MEMBER(int32_t, attackTimesAddition);
    KELTO_MEMBER(int32_t, actionNum);
    KELTO_MEMBER(DropAwards*, dropAwards);

    KELTO_STATIC_MEMBER(ZuvBattlerEventArgs*, empty);
};

// What a battler event carries, as the raise holds it on its own stack: a
// tap is told these during the raise and keeps nothing, so a raise only the
// tap hears makes no arguments object and stores nothing into one. The
// fields are those of the arguments of the events that tell what happened
// (unset ones zero or null); what only the "will" and damage events carry
// (the hit type, damage, immunity and added attack times) stays on theirs.
struct BattlerEventValues
{
    int32_t oldMP = 0;
    int32_t addedMP = 0;
    int32_t reducedMP = 0;
    int32_t cure = 0;
    int32_t oldHP = 0;
    int32_t harm = 0;
    int32_t immHarm = 0;
    InjuredType injuredType{};
    int32_t actionNum = 0;
    Kelto::Ref<BattleSkill> skill{};
    Kelto::Ref<SkillFirer> firer{};
    Kelto::Ref<FireBout> bout{};
    Kelto::Ref<BattleBuff> buff{};
    Kelto::Ref<ZuvBattlerEventArgs::DropAwards> dropAwards{};

    // The values of an arguments object; NullReferenceException for none.
    static BattlerEventValues Of(ZuvBattlerEventArgs* args);
};

// The view names of the events.
using BattlerEventArgs = ZuvBattlerEventArgs;
using AddMPBySkillArgs = ZuvBattlerEventArgs;
using ReducedMPBySkillArgs = ZuvBattlerEventArgs;
using AddMPByBuffArgs = ZuvBattlerEventArgs;
using ReducedMPByBuffArgs = ZuvBattlerEventArgs;
using AddMPRoundEndArgs = ZuvBattlerEventArgs;
using AddMPBattleNextArgs = ZuvBattlerEventArgs;
using WillHurtBySkillArgs = ZuvBattlerEventArgs;
using HurtBySkillArgs = ZuvBattlerEventArgs;
using WillHurtByBuffArgs = ZuvBattlerEventArgs;
using HurtByBuffArgs = ZuvBattlerEventArgs;
using CureBySkillArgs = ZuvBattlerEventArgs;
using CureByBuffArgs = ZuvBattlerEventArgs;
using CuredArgs = ZuvBattlerEventArgs;
using BuffWillWorkArgs = ZuvBattlerEventArgs;
using BuffWorkArgs = ZuvBattlerEventArgs;
using BuffRemoveArgs = ZuvBattlerEventArgs;
using WillUseSkillArgs = ZuvBattlerEventArgs;
using UseSkillArgs = ZuvBattlerEventArgs;
using UseSkillEndArgs = ZuvBattlerEventArgs;
using SkillHitArgs = ZuvBattlerEventArgs;
using DropAwardBySkillArgs = ZuvBattlerEventArgs;
using DropAwardByBuffArgs = ZuvBattlerEventArgs;
using AfterCountDamageArgs = ZuvBattlerEventArgs;
}  // namespace vask::zuv::battle
