/*
 * Turns a pack's rows into buffs on battlers and stamps placed buffs with small value marks.
 * Judging and placing are separate steps: Apply does not look at the chance or level, so its
 * caller has to ask JudgeSuccess first. The releaser comes from the firer and the skill's target
 * from the bout, and each row's target type chooses between them.
 */
#include "vask/zuv/battle/BattleBuffPack.h"

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/FireBout.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/battle/ZuvBattleBuff.h"
#include "vask/zuv/battle/ZuvBattler.h"
#include "vask/zuv/battle/skill/BuffModel.h"
#include "vask/zuv/battle/skill/BuffType.h"

namespace vask::zuv::battle
{
BattleBuffPack* BattleBuffPack::Create(skill::ZuvBuffPackModel* model, int32_t succPro, int32_t succLevel)
{
    auto* pack = Kelto::New<BattleBuffPack>();
    pack->model = Kelto::NotNull(model);
    pack->succPro = succPro;
    pack->succLevel = succLevel;
    return pack;
}

skill::BuffReleasePoint BattleBuffPack::get_ReleasePoint()
{
    return Kelto::NotNull(model)->GetReleasePoint();
}

// With succLevel 30, a target of level 30 succeeds at once and one of level 31 goes to the draw.
// Without a bout there is no level to compare, so succPro decides alone.
bool BattleBuffPack::JudgeSuccess(FireBout* bout)
{
    if (bout != nullptr && succLevel >= Kelto::NotNull(bout->get_Target())->get_Level())
        return true;
    return BattleUtil::ProJudge(succPro);
}

void BattleBuffPack::Apply(SkillFirer* firer, FireBout* bout)
{
    Battler* releaser = Kelto::NotNull(firer)->get_Releaser();
    Battler* skillTarget = bout != nullptr ? bout->get_Target() : nullptr;
    auto* rows = Kelto::NotNull(model)->GetBuffList();
    for (int32_t i = 0, n = rows != nullptr ? rows->get_Count() : 0; i < n; ++i)
    {
        skill::ZuvBuffModel* row = rows->get_Item(i);
        // Two slots are all a target type may fill. They start null, and a slot left null is
        // skipped below.
        Battler* targets[2] = {};
        const int32_t count = skill::BuffTargetTypes::FillBuffTargets(row->GetTargetType(), releaser, skillTarget, targets);
        for (int32_t j = 0; j < count; ++j)
        {
            ZuvBattler* holder = targets[j] != nullptr ? ZuvBattler::Of(targets[j]) : nullptr;
            // Read again for each row, so a battler that an earlier row killed gets none of the
            // later ones.
            if (holder == nullptr || !holder->get_Live())
                continue;
            // The hit belongs to the bout, not to one target, so a miss ends this row for both
            // targets. The next row is still tried, as it may ignore the hit.
            if (bout != nullptr && !row->IgnoreHitType && !skill::HasBit(bout->get_HitType(), skill::HitType::HIT))
                break;
            // Built from the stages at once: a builder kept for the pack
            // would take four stores past the collector's barrier a buff.
            BattleBuff* buff = BattleBuffBuilder::Build(row, holder, firer, bout);
            holder->AddBuff(buff);
        }
    }
}

BuffMark BuffMark::Create(int32_t battleBuffID, int64_t skillID, int32_t itemID, int32_t releaserID,
                          int32_t buffTargetID)
{
    BuffMark mark{};
    mark.battleBuffID = battleBuffID;
    mark.skillID = skillID;
    mark.itemID = itemID;
    mark.releaserID = releaserID;
    mark.buffTargetID = buffTargetID;
    return mark;
}

BuffMark BuffMark::Create(BattleBuff* buff, Battler* buffTarget)
{
    // The recorder marks a buff in each of its motions: the placed buff's
    // fields are read as they stand, without its virtuals.
    ZuvBattleBuff* placed = ZuvBattleBuff::Of(buff);
    SkillFirer* firer = Kelto::NotNull(static_cast<SkillFirer*>(placed->firer));
    BuffMark mark{};
    mark.battleBuffID = placed->buffID;
    mark.skillID = Kelto::NotNull(firer->get_Skill())->get_ID();
    mark.itemID = Kelto::NotNull(static_cast<skill::ZuvBuffModel*>(placed->model))->ItemID;
    mark.releaserID = Kelto::NotNull(firer->get_Releaser())->get_ID();
    mark.buffTargetID = Kelto::NotNull(buffTarget)->get_ID();
    return mark;
}

skill::ZuvBuffModel* BuffMark::get_Model()
{
    // The row is looked up by id on each call. A pointer kept in the mark would break its
    // pointer-free class option.
    return basal::domain::DomainUtil::GetModel<skill::ZuvBuffModel>(itemID);
}

bool BuffMark::Equals(System::Object* other) const
{
    // The exact class is checked before unboxing, since Unbox reads the object as a BuffMark.
    if (other == nullptr || other->GetKeltoClass() != KeltoStaticClass())
        return false;
    return Kelto::Unbox<BuffMark>(other)->battleBuffID == battleBuffID;
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::BattleBuffPack)
KELTO_DEFINE(vask::zuv::battle::BuffMark)
