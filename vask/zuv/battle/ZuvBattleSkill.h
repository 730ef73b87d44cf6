// The battle's skill: a skill row at the battler's level with the extra
// attack chances and the buff packs the server granted. It aims through the
// row's range and filter, judges hit, crit and block from the two battlers'
// values (at least 20 % hit, at most 80 % crit or block), draws a bout's
// attack count and fires the packs of a release point.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/rows/SkillModel.h"
#include "vask/zuv/battle/BattleBuffPack.h"
#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/core/lua/LuaAccessible.h"

namespace dto
{
class BattleSkillDTO;
}

namespace vask::zuv::skill
{
class ZuvSkillModel;
}

namespace vask::zuv::battle
{
class ZuvBattler;

class ZuvBattleSkill : public BattleSkill,
                       public System::IDisposable,
                       public vask::core::LuaAccessible,
                       public basal::domain::Item,
                       public fighter::Skill
{
    KELTO_SCRIPT_CLASS(BattleSkill)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>())
                            .Implements(Kelto::ClassOf<vask::core::LuaAccessible>())
                            .Implements(Kelto::ClassOf<basal::domain::Item>())
                            .Implements(Kelto::ClassOf<fighter::Skill>()))
public:
    using Packs = System::Collections::Generic::List<BattleBuffPack*>;
    using Numbers = System::Collections::Generic::List<int32_t>;

    void Ctor();

    // The row's item id, widened.
    int64_t get_ID() override;
    int32_t get_ItemID() override;
    basal::domain::ZuvItemType get_ItemType() override;
    int32_t get_Level() override { return level; }
    fighter::SkillModel* get_Model() override;
    skill::ZuvSkillModel* get_Row() { return model; }
    bool get_Passive() override;
    ZuvBattleSkill* get_Self() { return this; }
    int32_t get_TargetNum() override;
    SkillAttrEx* get_AttrEx() override { return attrEx; }
    Packs* get_BuffPackList() { return buffPackList; }
    // The row's formulas for this skill, each asked once.
    int32_t get_DamageAdded() override;
    int32_t get_DamageFactor() override;

    SkillFirer* Use(Battler* releaser, basal::Position aim, BattleFormation* releaserFormation,
                    BattleFormation* targetFormation, ZuvBattlefield* battlefield) override;
    skill::HitType JudgeHit(Battler* releaser, Battler* target) override;
    // The three chances per myriad, in 32-bit integers as the server counts
    // them: (X - X * Y / (Y + k)) * 10 held to the judgement's bounds.
    static int32_t HitChance(int32_t hit, int32_t avoid);
    static int32_t CritChance(int32_t crit, int32_t decrit);
    static int32_t BlockChance(int32_t block, int32_t strike);
    // One draw walking (threshold, times) pairs: the first threshold above
    // the draw gives the times; none, no list or an odd tail gives 1.
    int32_t CountAttackTimes() override;
    void ApplyBuffPacks(skill::BuffReleasePoint point, SkillFirer* firer, FireBout* bout) override;
    // Whether some pack releases at the point, as the pack list stands now;
    // a disposed skill says yes and leaves the answer to its call.
    bool HasPacksAt(skill::BuffReleasePoint point)
    {
        if (buffPackList == nullptr)
            return true;
        if (!pointsCounted || packedVersion != buffPackList->_version)
            CountPackPoints();
        return (packPoints >> (static_cast<uint32_t>(point) & 31u) & 1u) != 0;
    }
    // "level"; ArgumentException for any other key, and for none.
    System::Object* GetByLuaIndex(System::String* key) override;
    // Made on the first request and kept until Dispose.
    vask::core::LuaPObjectProxy* GetLuaProxy() override;
    // Disposes the packs, and the Lua proxy, whose Lua object holds the
    // skill for as long as it exists.
    void Dispose() override;

    KELTO_MEMBER(int32_t, level);
    KELTO_MEMBER(skill::ZuvSkillModel*, model);
    KELTO_MEMBER(Packs*, buffPackList);
    KELTO_MEMBER(SkillAttrEx*, attrEx);
    KELTO_MEMBER(Numbers*, attakTimesPros);
    KELTO_MEMBER(vask::core::LuaPObjectProxy*, luaProxy);
    KELTO_MEMBER(bool, hasDamageAdded);
    KELTO_MEMBER(int32_t, damageAdded);
    KELTO_MEMBER(bool, hasDamageFactor);
    KELTO_MEMBER(int32_t, damageFactor);
    // A bit per release point some pack releases at, as packedVersion found
    // the pack list: most points of a turn have no pack.
    KELTO_MEMBER(uint32_t, packPoints);
    KELTO_MEMBER(int32_t, packedVersion);
    KELTO_MEMBER(bool, pointsCounted);

private:
    void CountPackPoints();
};
}  // namespace vask::zuv::battle

namespace vask::zuv::battle::builder
{
// A battle skill from the server's skill message: the row of its item id at
// its level, its attack chances, and row pack i paired with message pack i
// (the surplus of either side ignored).
class BattleSkillBuilder : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static BattleSkillBuilder* Create() { return Kelto::New<BattleSkillBuilder>(); }
    BattleSkillBuilder* SetBattleSkillDTO(dto::BattleSkillDTO* message);
    BattleSkill* Build();

    KELTO_MEMBER(dto::BattleSkillDTO*, message);
};
}  // namespace vask::zuv::battle::builder
