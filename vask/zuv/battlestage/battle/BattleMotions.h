// The motion classes, one per kind: each keeps the values its Create was
// given and nothing else changes after it but its index; those that show
// something file their stage commands into the branch they play in
// (MotionPlayback.cpp).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/Position.h"
#include "vask/zuv/battle/BattleBuffPack.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/BattlerMark.h"
#include "vask/zuv/battle/DropAward.h"
#include "vask/zuv/battle/skill/SkillEnums.h"
#include "vask/zuv/battlestage/battle/BattleMotion.h"

namespace vask::zuv::battle
{
using MarkList = System::Collections::Generic::List<BattlerMark>;
using CampList = System::Collections::Generic::List<Camp>;
using DropAwardList = System::Collections::Generic::List<DropAward*>;

// What every motion class shares: its kind, a constant, and its place in the
// report, which its own Index member keeps. It has no class line, so a
// motion's script record is its own with System.Object as its parent; the
// motion's class line names it by its injected name, KELTO_SCRIPT_CLASS(MotionOf).
template <class Motion, BattleMotionType kKind>
class MotionOf : public System::Object, public BattleMotion
{
public:
    // The parent's record, not the interface's.
    using System::Object::KeltoStaticClass;
    // The kind comes from the template argument, so no instance stores it. Nothing checks that the
    // two arguments belong together: a class that copied its neighbour's kind would compile and
    // report the wrong one.
    BattleMotionType get_Type() override { return kKind; }
    // Index lives in the motion class, not here, so the cast down is what reaches it without
    // another virtual call. It is valid only while Motion is the very class that derives from this
    // template; naming a different class as the argument would be undefined behaviour.
    int32_t get_Index() override { return static_cast<Motion*>(this)->Index; }
    // Writes whatever it is given, with no guard against a second call. Setting the place just
    // once is up to the code that pushes the motion.
    void set_Index(int32_t value) override { static_cast<Motion*>(this)->Index = value; }
};

// The first of the motions without values. It still has an Execute, so it does have something to
// show when it is played.
class BattleCreateMotion : public MotionOf<BattleCreateMotion, BattleMotionType::BATTLE_CREATE>
{
    // PointerFree below is set on the motion classes that hold no pointer member, and left out on
    // the four that hold a list: SkillUseMotion, BattleNextMotion, DropAwardBySkillMotion and
    // DropAwardByBuffMotion. Whoever adds a pointer to one of the others has to drop the option
    // there as well.
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BattleCreateMotion*, Create, ());
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(int32_t, Index);
};

// Opens a battle at a given wave. BattleNextMotion carries a waveIndex too, so the playback can
// tell the wave from the motion alone, without asking a simulation that may be further on.
class BattleStartMotion : public MotionOf<BattleStartMotion, BattleMotionType::BATTLE_START>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BattleStartMotion*, Create, (int32_t waveIndex));
    void Execute(battlestage::Branch* branch) override;
    // Stored as passed, with no check against the number of waves.
    KELTO_MEMBER(int32_t, waveIndex);
    KELTO_MEMBER(int32_t, Index);
};

// Carries no outcome; the winner is in BattleFinishMotion, which is a kind of its own.
class BattleEndMotion : public MotionOf<BattleEndMotion, BattleMotionType::BATTLE_END>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BattleEndMotion*, Create, ());
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(int32_t, Index);
};

// The round number is a copy because the simulation runs ahead of the stage: by the time this
// plays, the battlefield may already be in a later round.
class RoundStartMotion : public MotionOf<RoundStartMotion, BattleMotionType::ROUND_START>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static RoundStartMotion*, Create, (int32_t round));
    void Execute(battlestage::Branch* branch) override;
    // Not part of the BattleMotion interface, so a reader has to look at get_Type and cast to this
    // class before calling it. The same goes for the getters of the other motions.
    KELTO_METHOD_DECL(int32_t, get_Round, ()) { return round; }
    KELTO_MEMBER(int32_t, round);
    KELTO_MEMBER(int32_t, Index);
};

// Closes a round in the recording and says whether the battle closes with it.
class RoundEndMotion : public MotionOf<RoundEndMotion, BattleMotionType::ROUND_END>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static RoundEndMotion*, Create, (bool battleEnd));
    void Execute(battlestage::Branch* branch) override;
    // Known when the round ends in the simulation and kept for the playback, which comes to it
    // later.
    KELTO_MEMBER(bool, battleEnd);
    KELTO_MEMBER(int32_t, Index);
};

// Has no Execute and so inherits the empty one: playing it files nothing. It still takes an Index
// like every other motion, so it counts when places are compared.
class WheelStartMotion : public MotionOf<WheelStartMotion, BattleMotionType::WHEEL_START>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static WheelStartMotion*, Create, ());
    KELTO_MEMBER(int32_t, Index);
};

// Unlike its start, the end of a wheel has an Execute of its own. The pair is not symmetrical, and
// the end must not be dropped as an empty marker.
class WheelEndMotion : public MotionOf<WheelEndMotion, BattleMotionType::WHEEL_END>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static WheelEndMotion*, Create, ());
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(int32_t, Index);
};

// Files nothing itself. Its use is in its place in the recording and in the battler it names,
// which get_Battler offers to the code that reads the motions.
class ActionStartMotion : public MotionOf<ActionStartMotion, BattleMotionType::ACTION_START>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static ActionStartMotion*, Create, (BattlerMark battler));
    KELTO_METHOD_DECL(BattlerMark, get_Battler, ()) { return battler; }
    // A mark held by value, not a pointer to the battler, so the motion keeps no simulation object
    // alive. The other motions name their battlers in the same way.
    KELTO_MEMBER(BattlerMark, battler);
    KELTO_MEMBER(int32_t, Index);
};

// Files nothing, and has no getter for its battler, unlike ActionStartMotion; a reader uses the
// member itself.
class ActionEndMotion : public MotionOf<ActionEndMotion, BattleMotionType::ACTION_END>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static ActionEndMotion*, Create, (BattlerMark battler));
    KELTO_MEMBER(BattlerMark, battler);
    KELTO_MEMBER(int32_t, Index);
};

// A skill being released, recorded before its effects are known: hits, hurts, cures and energy
// changes are motions of their own that share its skillID or its battlers.
class SkillUseMotion : public MotionOf<SkillUseMotion, BattleMotionType::SKILL_USE>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()))
public:
    // Read from the tunable values by the first Create (0 without the key).
    KELTO_STATIC_MEMBER_DECL(int32_t, actionInterval);
    // Besides building the motion, the first call fills actionInterval, so Execute can count on
    // the value having been read for any motion made here.
    KELTO_METHOD_DECL(static SkillUseMotion*, Create,
                      (int64_t skillID, BattlerMark releaser, basal::Position aimPosition, MarkList* targetList,
                       int32_t actionNum));
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(int64_t, skillID);
    KELTO_MEMBER(BattlerMark, releaser);
    KELTO_MEMBER(basal::Position, aimPosition);
    // The caller's own list, not a copy, and the reason this class is not PointerFree.
    KELTO_MEMBER(MarkList*, targetList);
    KELTO_MEMBER(int32_t, actionNum);
    KELTO_MEMBER(int32_t, Index);
};

// Files nothing. The skill and its releaser are there for readers, who can match them with the
// SkillUseMotion that has the same two values.
class SkillEndMotion : public MotionOf<SkillEndMotion, BattleMotionType::SKILL_END>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static SkillEndMotion*, Create, (int64_t skillID, BattlerMark releaser));
    KELTO_METHOD_DECL(int64_t, get_SkillID, ()) { return skillID; }
    KELTO_METHOD_DECL(BattlerMark, get_Releaser, ()) { return releaser; }
    KELTO_MEMBER(int64_t, skillID);
    KELTO_MEMBER(BattlerMark, releaser);
    KELTO_MEMBER(int32_t, Index);
};

// The step from one wave to the next. It holds all that the playback needs for it, as the
// simulation may have gone on into the new wave by then.
class BattleNextMotion : public MotionOf<BattleNextMotion, BattleMotionType::BATTLE_NEXT>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()))
public:
    KELTO_METHOD_DECL(static BattleNextMotion*, Create,
                      (CampList * nextFormationList, bool isNeedShowBossTip, int32_t waveIndex));
    void Execute(battlestage::Branch* branch) override;
    // Hands out the list itself, so a reader must not change it: Execute and later readers see the
    // same one.
    KELTO_METHOD_DECL(CampList*, get_NextFormationList, ()) { return nextFormationList; }
    KELTO_MEMBER(CampList*, nextFormationList);
    // Decided when the motion is recorded and only read at playback, so it does not depend on what
    // the battlefield looks like then.
    KELTO_MEMBER(bool, isNeedShowBossTip);
    KELTO_MEMBER(int32_t, waveIndex);
    KELTO_MEMBER(int32_t, Index);
};

// The only motion that names the winner. The camp is copied in when the simulation decides it,
// while the stage may still have earlier motions to play.
class BattleFinishMotion : public MotionOf<BattleFinishMotion, BattleMotionType::BATTLE_FINISH>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BattleFinishMotion*, Create, (Camp winner));
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(Camp, winner);
    KELTO_MEMBER(int32_t, Index);
};

// Says how an attack met its target, with no amount in it; the harm is in SkillHurtMotion. Both
// carry the skill, the two marks, the hit type and the attack counts, so they can be matched
// without pointing at each other.
class SkillHitMotion : public MotionOf<SkillHitMotion, BattleMotionType::SKILL_HIT>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static SkillHitMotion*, Create,
                      (int64_t skillID, BattlerMark releaserMark, BattlerMark targetMark, skill::HitType hitType,
                       int32_t currAttackTimes, int32_t maxAttackTimes));
    void Execute(battlestage::Branch* branch) override;
    // These four getters cover what identifies the hit. The attack counts have none and are read
    // as members.
    KELTO_METHOD_DECL(int64_t, get_SkillID, ()) { return skillID; }
    KELTO_METHOD_DECL(BattlerMark, get_Releaser, ()) { return releaserMark; }
    KELTO_METHOD_DECL(BattlerMark, get_Target, ()) { return targetMark; }
    KELTO_METHOD_DECL(skill::HitType, get_HitType, ()) { return hitType; }
    KELTO_MEMBER(int64_t, skillID);
    KELTO_MEMBER(BattlerMark, releaserMark);
    KELTO_MEMBER(BattlerMark, targetMark);
    KELTO_MEMBER(skill::HitType, hitType);
    // Which attack of the skill this is, next to how many there are. Both are stored as given, and
    // nothing here keeps the first within the second.
    KELTO_MEMBER(int32_t, currAttackTimes);
    KELTO_MEMBER(int32_t, maxAttackTimes);
    KELTO_MEMBER(int32_t, Index);
};

// The widest of the motions, since it must be enough to show the loss of health on its own. The
// members stand in a different order from Create's parameters; Create assigns them by name, so the
// difference does no harm.
class SkillHurtMotion : public MotionOf<SkillHurtMotion, BattleMotionType::SKILL_HURT>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static SkillHurtMotion*, Create,
                      (int64_t skillID, int32_t harm, int32_t immHarm, InjuredType injuredType,
                       BattlerMark releaserMark, BattlerMark targetMark, int32_t currHP, int32_t maxHP, int32_t oldHP,
                       skill::HitType hitType, int32_t currAttackTimes, int32_t maxAttackTimes));
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(BattlerMark, releaserMark);
    KELTO_MEMBER(BattlerMark, targetMark);
    KELTO_MEMBER(int64_t, skillID);
    // The amount to show is recorded rather than derived: it need not equal oldHP minus currHP,
    // and no code here makes it so.
    KELTO_MEMBER(int32_t, harm);
    KELTO_MEMBER(int32_t, immHarm);
    KELTO_MEMBER(int32_t, currHP);
    KELTO_MEMBER(int32_t, maxHP);
    // The health before the hurt is kept beside the health after it because the living battler
    // cannot be asked at playback: the simulation may have hurt it again since. With 100 here, 70
    // in currHP and 120 in maxHP, a bar can be moved from 100 to 70 whatever happened later.
    KELTO_MEMBER(int32_t, oldHP);
    KELTO_MEMBER(skill::HitType, hitType);
    KELTO_MEMBER(int32_t, currAttackTimes);
    KELTO_MEMBER(int32_t, maxAttackTimes);
    KELTO_MEMBER(InjuredType, injuredType);
    KELTO_MEMBER(int32_t, Index);
};

// The counterpart of SkillHurtMotion for a cure. It has the same before and after values and the
// same attack counts, but no hit type and a single amount.
class SkillCuredMotion : public MotionOf<SkillCuredMotion, BattleMotionType::SKILL_CURED>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static SkillCuredMotion*, Create,
                      (int64_t skillID, int32_t cure, BattlerMark releaserMark, BattlerMark targetMark, int32_t currHP,
                       int32_t maxHP, int32_t oldHP, int32_t currAttackTimes, int32_t maxAttackTimes));
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(int64_t, skillID);
    KELTO_MEMBER(int32_t, cure);
    KELTO_MEMBER(BattlerMark, releaserMark);
    KELTO_MEMBER(BattlerMark, targetMark);
    KELTO_MEMBER(int32_t, currHP);
    KELTO_MEMBER(int32_t, maxHP);
    KELTO_MEMBER(int32_t, oldHP);
    KELTO_MEMBER(int32_t, currAttackTimes);
    KELTO_MEMBER(int32_t, maxAttackTimes);
    KELTO_MEMBER(int32_t, Index);
};

// A change of energy that names neither a skill nor a buff; those two causes have classes and
// kinds of their own.
class AlterMPMotion : public MotionOf<AlterMPMotion, BattleMotionType::ALTER_MP>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static AlterMPMotion*, Create,
                      (BattlerMark battler, int32_t alteredMP, int32_t currMP, int32_t maxMP, int32_t oldMP, bool add,
                       bool bubble));
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(BattlerMark, battler);
    KELTO_MEMBER(int32_t, alteredMP);
    KELTO_MEMBER(int32_t, oldMP);
    KELTO_MEMBER(int32_t, currMP);
    KELTO_MEMBER(int32_t, maxMP);
    // The direction as the caller stated it, kept beside alteredMP so that a reader need not
    // compare the old and the current value.
    KELTO_MEMBER(bool, add);
    // The choice exists only in this class: SkillAlterMPMotion drops the argument and
    // BuffAlterMPMotion does not take one.
    KELTO_MEMBER(bool, bubble);
    KELTO_MEMBER(int32_t, Index);
};

// Empty on purpose of any value or Execute: its kind is the whole message, and the stage acts on
// that rather than on a command filed by the motion.
class PassageEndMotion : public MotionOf<PassageEndMotion, BattleMotionType::PASSAGE_END>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static PassageEndMotion*, Create, ());
    KELTO_MEMBER(int32_t, Index);
};

// Marks where a removal begins and files nothing.
class RemoveStartMotion : public MotionOf<RemoveStartMotion, BattleMotionType::REMOVE_START>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static RemoveStartMotion*, Create, (BattlerMark battlerMark));
    KELTO_MEMBER(BattlerMark, battlerMark);
    KELTO_MEMBER(int32_t, Index);
};

// Carries the same mark as RemoveStartMotion, but this is the one of the pair that files commands,
// so whatever the stage shows of a removal comes at its end.
class RemoveEndMotion : public MotionOf<RemoveEndMotion, BattleMotionType::REMOVE_END>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static RemoveEndMotion*, Create, (BattlerMark battlerMark));
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(BattlerMark, battlerMark);
    KELTO_MEMBER(int32_t, Index);
};

// Awards dropped by a skill. It repeats the skill, marks, hit type and attack counts of
// SkillHitMotion, so the drop can be tied to the attack that caused it.
class DropAwardBySkillMotion : public MotionOf<DropAwardBySkillMotion, BattleMotionType::DROP_AWARD_BY_SKILL>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()))
public:
    KELTO_METHOD_DECL(static DropAwardBySkillMotion*, Create,
                      (DropAwardList * dropAwardList, BattlerMark releaserMark, BattlerMark targetMark, int64_t skillID,
                       skill::HitType hitType, int32_t currAttackTimes, int32_t maxAttackTimes));
    void Execute(battlestage::Branch* branch) override;
    // Holds pointers to the awards themselves. Both the list and its awards must stay unchanged
    // from the recording to the playback.
    KELTO_MEMBER(DropAwardList*, dropAwardList);
    KELTO_MEMBER(BattlerMark, releaserMark);
    KELTO_MEMBER(BattlerMark, targetMark);
    KELTO_MEMBER(int64_t, skillID);
    KELTO_MEMBER(skill::HitType, hitType);
    KELTO_MEMBER(int32_t, currAttackTimes);
    KELTO_MEMBER(int32_t, maxAttackTimes);
    KELTO_MEMBER(int32_t, Index);
};

// A cure that names no source: there is no skill, releaser or buff here, only the battler and its
// health before and after.
class CuredMotion : public MotionOf<CuredMotion, BattleMotionType::CURED>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static CuredMotion*, Create,
                      (int32_t cure, BattlerMark battlerMark, int32_t currHP, int32_t maxHP, int32_t oldHP));
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(int32_t, cure);
    KELTO_MEMBER(BattlerMark, battlerMark);
    KELTO_MEMBER(int32_t, currHP);
    KELTO_MEMBER(int32_t, maxHP);
    KELTO_MEMBER(int32_t, oldHP);
    KELTO_MEMBER(int32_t, Index);
};

// Energy altered by a skill, told apart from AlterMPMotion by its kind. It does not say which
// skill: there is no skillID or releaser, just the battler whose energy changed.
class SkillAlterMPMotion : public MotionOf<SkillAlterMPMotion, BattleMotionType::SKILL_ALTER_MP>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    // The bubble is not kept: energy a skill alters always shows one.
    KELTO_METHOD_DECL(static SkillAlterMPMotion*, Create,
                      (BattlerMark battler, int32_t alteredMP, int32_t currMP, int32_t maxMP, int32_t oldMP, bool add,
                       bool bubble = false));
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(BattlerMark, battler);
    KELTO_MEMBER(int32_t, alteredMP);
    KELTO_MEMBER(int32_t, oldMP);
    KELTO_MEMBER(int32_t, currMP);
    KELTO_MEMBER(int32_t, maxMP);
    KELTO_MEMBER(bool, add);
    KELTO_MEMBER(int32_t, Index);
};

// The buff's mark is all it has, so Execute must find everything it shows from that mark.
class BuffWorkMotion : public MotionOf<BuffWorkMotion, BattleMotionType::BUFF_WORK>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BuffWorkMotion*, Create, (BuffMark buffMark));
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(BuffMark, buffMark);
    KELTO_MEMBER(int32_t, Index);
};

// Has the same content as BuffWorkMotion; the kind alone tells a working buff from a removed one.
class BuffRemoveMotion : public MotionOf<BuffRemoveMotion, BattleMotionType::BUFF_REMOVE>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BuffRemoveMotion*, Create, (BuffMark buffMark));
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(BuffMark, buffMark);
    KELTO_MEMBER(int32_t, Index);
};

// A hurt with a buff as its cause. The buff's mark takes the place of the skill and the releaser,
// and there is no hit type, immHarm or attack count.
class BuffHurtMotion : public MotionOf<BuffHurtMotion, BattleMotionType::BUFF_HURT>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BuffHurtMotion*, Create,
                      (BuffMark buffMark, int32_t harm, BattlerMark targetMark, int32_t currHP, int32_t maxHP,
                       int32_t oldHP));
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(BuffMark, buffMark);
    KELTO_MEMBER(BattlerMark, targetMark);
    KELTO_MEMBER(int32_t, harm);
    KELTO_MEMBER(int32_t, currHP);
    KELTO_MEMBER(int32_t, maxHP);
    KELTO_MEMBER(int32_t, oldHP);
    KELTO_MEMBER(int32_t, Index);
};

// Names the cured battler battlerMark where BuffHurtMotion says targetMark; the two play the same
// part.
class BuffCuredMotion : public MotionOf<BuffCuredMotion, BattleMotionType::BUFF_CURED>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BuffCuredMotion*, Create,
                      (int32_t cure, BuffMark buffMark, BattlerMark battlerMark, int32_t currHP, int32_t maxHP,
                       int32_t oldHP));
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(int32_t, cure);
    KELTO_MEMBER(BattlerMark, battlerMark);
    KELTO_MEMBER(BuffMark, buffMark);
    KELTO_MEMBER(int32_t, currHP);
    KELTO_MEMBER(int32_t, maxHP);
    KELTO_MEMBER(int32_t, oldHP);
    KELTO_MEMBER(int32_t, Index);
};

// Awards dropped by a buff. The cause is the buff's mark, so there is no releaser member; the list
// is shared with the caller, as in DropAwardBySkillMotion.
class DropAwardByBuffMotion : public MotionOf<DropAwardByBuffMotion, BattleMotionType::DROP_AWARD_BY_BUFF>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()))
public:
    KELTO_METHOD_DECL(static DropAwardByBuffMotion*, Create,
                      (DropAwardList * dropAwardList, BattlerMark targetMark, BuffMark buffMark));
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(DropAwardList*, dropAwardList);
    KELTO_MEMBER(BattlerMark, targetMark);
    KELTO_MEMBER(BuffMark, buffMark);
    KELTO_MEMBER(int32_t, Index);
};

// The energy change of a buff, and the only one of the three energy motions that records its
// cause, through buffMark.
class BuffAlterMPMotion : public MotionOf<BuffAlterMPMotion, BattleMotionType::BUFF_ALTER_MP>
{
    KELTO_SCRIPT_CLASS(MotionOf)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BuffAlterMPMotion*, Create,
                      (BuffMark buffMark, BattlerMark battler, int32_t alteredMP, int32_t currMP, int32_t maxMP,
                       int32_t oldMP, bool add));
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(BuffMark, buffMark);
    KELTO_MEMBER(BattlerMark, battler);
    KELTO_MEMBER(int32_t, alteredMP);
    KELTO_MEMBER(int32_t, oldMP);
    KELTO_MEMBER(int32_t, currMP);
    KELTO_MEMBER(int32_t, maxMP);
    KELTO_MEMBER(bool, add);
    KELTO_MEMBER(int32_t, Index);
};
}  // namespace vask::zuv::battle
