// One use of a skill: the skill, the battler that releases it, the two
// formations, the aim and one fire bout per target. Release runs the bouts
// in order between the kind's hooks and the releaser's release points; the
// kinds (one per skill type) add energy revert and life steal.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/Position.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/battle/Battler.h"
#include "vask/zuv/battle/skill/SkillEnums.h"
#include "vask/zuv/core/lua/LuaAccessible.h"

namespace vask::zuv::battle
{
class BattleFormation;
class FireBout;
class ZuvBattler;
class ZuvBattlefield;

class SkillFirer : public System::Object, public vask::core::LuaAccessible
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::core::LuaAccessible>()))
public:
    // The keys rule formulas read a firer by.
    static constexpr const char* RELEASER = "releaser";
    static constexpr const char* SKILL = "skill";
    static constexpr const char* SKILL_LEVEL = "skillLevel";

    using Bouts = System::Collections::Generic::List<FireBout*>;
    using Targets = System::Collections::Generic::List<ZuvBattler*>;

    void Ctor();

    // The firer of the skill row's type, one bout per target in order, each
    // with the skill's attack times (drawn per target) plus the releaser's
    // addition, held within 0 to 100. InvalidOperationException for a row
    // of no firer kind.
    static SkillFirer* Create(BattleSkill* skill, Battler* releaser, basal::Position aim, Targets* targets,
                              BattleFormation* releaserFormation, BattleFormation* targetFormation,
                              ZuvBattlefield* battlefield);
    // The same for the n targets of an array.
    static SkillFirer* Create(BattleSkill* skill, Battler* releaser, basal::Position aim,
                              ZuvBattler* const* targets, int32_t n, BattleFormation* releaserFormation,
                              BattleFormation* targetFormation, ZuvBattlefield* battlefield);

    KELTO_PROPERTY_DECL(
        BattleSkill*, Skill, { return skill; }, { skill = value; })
    KELTO_PROPERTY_DECL(
        Battler*, Releaser, { return releaser; }, { releaser = value; })
    KELTO_PROPERTY_DECL(
        BattleFormation*, ReleaserFormation, { return releaserFormation; }, { releaserFormation = value; })
    KELTO_PROPERTY_DECL(
        BattleFormation*, TargetFormation, { return targetFormation; }, { targetFormation = value; })
    KELTO_PROPERTY_DECL(
        basal::Position, AimPosition, { return aimPosition; }, { aimPosition = value; })
    // The firer's bouts as a list, made on the first ask; from then on the
    // list holds them.
    Bouts* get_BoutList();
    // The bouts without making the list: most uses have one target, and no
    // one asks for the list unless a listener reads it.
    int32_t BoutCount();
    FireBout* BoutAt(int32_t i);
    ZuvBattlefield* get_Battlefield() { return battlefield; }
    Camp get_ReleaserCamp();
    Camp get_TargetCamp();
    // The battlefield's current formation of the camp.
    BattleFormation* GetFormation(Camp camp);

    // The kind's hooks around the bouts, the releaser's release points, and
    // every bout whose target is live when its turn comes.
    virtual void Release();
    // The skill's packs of the point for the whole use (no bout).
    void ApplyBuffPacks(skill::BuffReleasePoint point);
    virtual void BeforeRelease() {}
    virtual void BeforeAttack(FireBout* bout) { (void)bout; }
    virtual void AfterAttack(FireBout* bout) { (void)bout; }
    virtual void AfterRelease() {}

    // Rule formulas read "releaser", "skill" and "skillLevel"; other keys,
    // and none, give none.
    System::Object* GetByLuaIndex(System::String* key) override;
    // Firers come by the thousand a battle and live for one use: they share
    // one forwarder, pointed at this firer here, and so one Lua object. A
    // proxy got for one firer serves until the next firer's is asked for.
    vask::core::LuaPObjectProxy* GetLuaProxy() override;

    using LuaKeys = System::Collections::Generic::Dictionary<System::String*, int32_t>;
    KELTO_STATIC_MEMBER(LuaKeys*, luaKeys);
    KELTO_STATIC_MEMBER(vask::core::LuaAccessibleProxy*, sharedLuaProxy);

    KELTO_MEMBER(Bouts*, boutList);
    // The bouts while there is no list: the first (a FireBout; the header
    // sees only its declaration), each holding the next.
    KELTO_MEMBER(int32_t, boutCount);
    KELTO_MEMBER(System::Object*, firstBout);
    KELTO_MEMBER(ZuvBattlefield*, battlefield);
    KELTO_MEMBER(BattleSkill*, skill);
    KELTO_MEMBER(Battler*, releaser);
    KELTO_MEMBER(BattleFormation*, releaserFormation);
    KELTO_MEMBER(BattleFormation*, targetFormation);
    KELTO_MEMBER(basal::Position, aimPosition);

private:
    FireBout* HeldBout(int32_t i);
};

// The plain skill: nothing beyond the bouts.
class NomalSkillFirer : public SkillFirer
{
    KELTO_SCRIPT_CLASS(SkillFirer)
};

// After the release, the skill's chosen battlers of the releaser's formation
// gain its revert energy.
class MPRevertSkillFirer : public SkillFirer
{
    KELTO_SCRIPT_CLASS(SkillFirer)
public:
    void AfterRelease() override;
};

// After each bout, the chosen battlers heal a share of the bout's last harm.
class HPRevertSkillFirer : public SkillFirer
{
    KELTO_SCRIPT_CLASS(SkillFirer)
public:
    void AfterAttack(FireBout* bout) override;

protected:
    virtual bool CheckValid(FireBout* bout);
};

// Life steal only when the bout killed its target.
class HPRevertDieSkillFirer : public HPRevertSkillFirer
{
    KELTO_SCRIPT_CLASS(HPRevertSkillFirer)
protected:
    bool CheckValid(FireBout* bout) override;
};

class SkillTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // None for a value that is no skill type.
    static SkillFirer* CreateFirer(skill::SkillType type);
};
}  // namespace vask::zuv::battle
