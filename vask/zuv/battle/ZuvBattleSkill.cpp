/*
 * Runs a battle skill from aiming to buff release: it turns the aimed cell into chosen battlers
 * wrapped in a SkillFirer, judges each releaser and target pair, draws the attack count and fires
 * the packs that match a release point. The builder fills the skill from the server's message, so
 * the row, the level and the granted packs must be in place before the other methods run. Damage
 * figures are asked of the row once and then kept. The pack list is summed up in a bit mask tied
 * to the list's version, which lets release points without packs be passed quickly. Dispose drops
 * the list, which ends the skill's use.
 */
#include "vask/zuv/battle/ZuvBattleSkill.h"

#include <algorithm>
#include <string>

#include "vask/dto/BattleSkillDTO.h"
#include "vask/dto/BuffPackDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/battle/BattleBuffPack.h"
#include "vask/zuv/battle/BattleFloat.h"
#include "vask/zuv/battle/BattleTeam.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/battle/ZuvBattler.h"
#include "vask/zuv/battle/skill/SkillRanges.h"
#include "vask/zuv/battle/skill/TargetFilters.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"

namespace vask::zuv::battle
{
namespace
{
using detail::WrapMul;
using detail::WrapSub;

int32_t ClampChance(int32_t value, int32_t low, int32_t high)
{
    // The upper bound is applied first and the lower one last, so a wrapped negative chance comes
    // out as low.
    return std::max(low, std::min(value, high));
}

// (X - X * Y / (Y + k)) * 10 in 32 bits, as the server counts it. Statuses
// can push the defending value Y below zero, where the divisor would cross
// 0 and the share change sign: a negative Y counts as 0. The quotient wraps
// like the product.
int32_t Chance(int32_t x, int32_t y, int32_t k)
{
    // For hit 1000, avoid 500 and k 500 the share is 1000 * 500 / 1000 = 500, and (1000 - 500) *
    // 10 gives 5000 per myriad. With y at 0 nothing is taken off, so x counts ten times.
    y = std::max(y, 0);
    // The product stays in 32 bits to agree with the server; widening it would change results once
    // x * y passes 2147483647. The sum is 64-bit so that a large y cannot overflow it, and with y
    // at least 0 and the callers' k of 200 or 500 the divisor is never 0.
    const int64_t quotient = static_cast<int64_t>(WrapMul(x, y)) / (static_cast<int64_t>(y) + k);
    const int32_t share = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(quotient)));
    return WrapMul(WrapSub(x, share), 10);
}
}  // namespace

void ZuvBattleSkill::Ctor()
{
    countsPackPoints = true;
    buffPackList = Kelto::New<Packs>();
    attrEx = SkillAttrEx::Create();
}

int64_t ZuvBattleSkill::get_ID()
{
    return Kelto::NotNull(model)->ItemID;
}

fighter::SkillModel* ZuvBattleSkill::get_Model()
{
    return model;
}

int32_t ZuvBattleSkill::get_ItemID()
{
    return Kelto::NotNull(model)->get_ItemID();
}

basal::domain::ZuvItemType ZuvBattleSkill::get_ItemType()
{
    return Kelto::NotNull(model)->get_ItemType();
}

bool ZuvBattleSkill::get_Passive()
{
    return Kelto::NotNull(model)->get_Passive();
}

int32_t ZuvBattleSkill::get_TargetNum()
{
    return Kelto::NotNull(model)->TargetNum;
}

int32_t ZuvBattleSkill::get_DamageAdded()
{
    // A separate flag marks the cached value, since 0 can be a real result. It is set after the
    // row has answered, so a call that throws is asked again next time. A later change of level
    // does not refresh the number.
    if (!hasDamageAdded)
    {
        damageAdded = Kelto::NotNull(model)->CountDamageAdded(this);
        hasDamageAdded = true;
    }
    return damageAdded;
}

int32_t ZuvBattleSkill::get_DamageFactor()
{
    if (!hasDamageFactor)
    {
        damageFactor = Kelto::NotNull(model)->CountDamageFactor(this);
        hasDamageFactor = true;
    }
    return damageFactor;
}

SkillFirer* ZuvBattleSkill::Use(Battler* releaser, basal::Position aim, BattleFormation* releaserFormation,
                                BattleFormation* targetFormation, ZuvBattlefield* battlefield)
{
    // The range's battlers and the filtered targets on the stack: a turn
    // fills no list (each store into a kept one is a barrier call).
    constexpr int32_t kRoom = skill::SkillRanges::kMaxPositions;
    basal::Position cells[kRoom];
    const int32_t count = skill::SkillRanges::FillTargetPositions(Kelto::NotNull(model)->GetRange(), aim, cells);
    ZuvBattler* near[kRoom];
    int32_t nearCount = 0;
    ZuvBattler* aimed = nullptr;
    for (int32_t i = 0; i < count; ++i)
    {
        // Empty cells are skipped, so near is packed without gaps and in cell order. aimed stays
        // null when nobody stands on the aimed cell itself, and the filter is handed that null.
        const basal::Position p = cells[i];
        ZuvBattler* there = Kelto::NotNull(targetFormation)->GetBattler(p, true);
        if (there == nullptr)
            continue;
        near[nearCount++] = there;
        if (p == aim)
            aimed = there;
    }
    ZuvBattler* chosen[kRoom];
    ZuvBattler* own = ZuvBattler::Of(releaser);
    const int32_t picked =
        skill::TargetFilters::Filter(model->GetFilter(), own, aimed, near, nearCount, this, chosen, kRoom);
    // A negative count means the filter did not answer through the array; 0 is a valid answer and
    // still makes a firer, with no targets.
    if (picked >= 0)
        return SkillFirer::Create(this, releaser, aim, chosen, picked, releaserFormation, targetFormation,
                                  battlefield);
    // A row drawing more targets than a range holds goes through lists.
    auto* inRange = Kelto::New<SkillFirer::Targets>(nearCount);
    for (int32_t i = 0; i < nearCount; ++i)
        inRange->Add(near[i]);
    return SkillFirer::Create(this, releaser, aim,
                              skill::TargetFilters::Filter(model->GetFilter(), own, aimed, inRange, this),
                              releaserFormation, targetFormation, battlefield);
}

int32_t ZuvBattleSkill::HitChance(int32_t hit, int32_t avoid)
{
    return ClampChance(Chance(hit, avoid, 500), 2000, 10000);
}

int32_t ZuvBattleSkill::CritChance(int32_t crit, int32_t decrit)
{
    return ClampChance(Chance(crit, decrit, 200), 0, 8000);
}

int32_t ZuvBattleSkill::BlockChance(int32_t block, int32_t strike)
{
    return ClampChance(Chance(block, strike, 500), 0, 8000);
}

skill::HitType ZuvBattleSkill::JudgeHit(Battler* releaser, Battler* target)
{
    ZuvBattler* r = ZuvBattler::Of(releaser);
    ZuvBattler* t = ZuvBattler::Of(target);
    const skill::JudgeHit unjudged = Kelto::NotNull(model)->GetUnjudgeHitSet();
    // The result starts as a hit, and crit and block are added as bits, so one blow can be both. A
    // bit set in unjudged skips that test: with AVOID set the blow cannot miss, with CRIT or BLOCK
    // set it cannot crit or be blocked.
    int32_t result = static_cast<int32_t>(skill::HitType::HIT);
    if (!skill::HasBit(unjudged, skill::JudgeHit::AVOID))
    {
        // A miss returns at once, before crit and block are judged, so it never carries their
        // bits.
        if (!BattleUtil::ProJudge(HitChance(r->get_Hit(), t->get_Avoid())))
            return skill::HitType::AVOID;
    }
    if (!skill::HasBit(unjudged, skill::JudgeHit::CRIT))
    {
        if (BattleUtil::ProJudge(CritChance(r->get_Crit(), t->get_Decrit())))
            result |= static_cast<int32_t>(skill::HitType::CRIT);
    }
    if (!skill::HasBit(unjudged, skill::JudgeHit::BLOCK))
    {
        // The roles swap here: the target's block stands against the releaser's strike, where hit
        // and crit start from the releaser's value.
        if (BattleUtil::ProJudge(BlockChance(t->get_Block(), r->get_Strike())))
            result |= static_cast<int32_t>(skill::HitType::BLOCK);
    }
    return static_cast<skill::HitType>(result);
}

int32_t ZuvBattleSkill::CountAttackTimes()
{
    if (attakTimesPros == nullptr)
        return 1;
    // One draw serves the whole walk, so thresholds are cumulative and need ascending order. With
    // the pairs (3000, 3) and (6000, 2), a draw of 4500 passes the first and gives 2, while 6000
    // or more gives 1.
    const int32_t draw = BattleUtil::RandomPro();
    for (int32_t i = 0; i + 1 < attakTimesPros->get_Count(); i += 2)
        if (attakTimesPros->get_Item(i) > draw)
            return attakTimesPros->get_Item(i + 1);
    return 1;
}

void ZuvBattleSkill::CountPackPoints()
{
    uint32_t points = 0;
    // Packs at points 1 and 3 give the mask 2 | 8 = 10. Points 32 apart would share a bit, so the
    // mask can only say yes too often, never no wrongly.
    for (int32_t i = 0, n = buffPackList->get_Count(); i < n; ++i)
        points = points | 1u << (static_cast<uint32_t>(buffPackList->get_Item(i)->get_ReleasePoint()) & 31u);
    packPoints = points;
    // Adding to or clearing the list changes its version, which makes HasPacksAt count again
    // before it trusts the mask.
    packedVersion = buffPackList->_version;
    pointsCounted = true;
}

void ZuvBattleSkill::ApplyBuffPacks(skill::BuffReleasePoint point, SkillFirer* firer, FireBout* bout)
{
    if (!HasPacksAt(point))
        return;
    for (int32_t i = 0; i < buffPackList->get_Count(); ++i)
    {
        BattleBuffPack* pack = buffPackList->get_Item(i);
        // The exact point is compared again because the mask is only a first sieve, and
        // JudgeSuccess is asked only of packs at this point.
        if (pack->get_ReleasePoint() == point && pack->JudgeSuccess(bout))
            pack->Apply(firer, bout);
    }
}

System::Object* ZuvBattleSkill::GetByLuaIndex(System::String* key)
{
    if (key != nullptr && key->ToUTF8() == skill::SkillLuaKeys::LEVEL)
        return Kelto::Box(level);
    Kelto::Raise<System::ArgumentException>("A battle skill has no Lua key " +
                                            (key != nullptr ? key->ToUTF8() : std::string("(none)")));
}

vask::core::LuaPObjectProxy* ZuvBattleSkill::GetLuaProxy()
{
    if (luaProxy == nullptr)
        luaProxy = vask::core::LuaPObjectProxy::Take(this);
    return luaProxy;
}

void ZuvBattleSkill::Dispose()
{
    vask::core::LuaPObjectProxy::GiveBack(luaProxy);
    luaProxy = nullptr;
    // A second Dispose finds no list and stops here, so the packs are disposed once.
    if (buffPackList == nullptr)
        return;
    for (int32_t i = 0; i < buffPackList->get_Count(); ++i)
        buffPackList->get_Item(i)->Dispose();
    buffPackList->Clear();
    buffPackList = nullptr;
}
}  // namespace vask::zuv::battle

namespace vask::zuv::battle::builder
{
BattleSkillBuilder* BattleSkillBuilder::SetBattleSkillDTO(dto::BattleSkillDTO* value)
{
    message = Kelto::NotNull(value);
    return this;
}

BattleSkill* BattleSkillBuilder::Build()
{
    auto* skill = Kelto::New<ZuvBattleSkill>();
    skill->level = message->get_level();
    skill->model = basal::domain::DomainUtil::GetModel<skill::ZuvSkillModel>(message->get_itemID());
    // The list may be null, in which case CountAttackTimes gives 1.
    skill->attakTimesPros = message->get_attakTimesPros();
    auto* granted = message->get_buffPacks();
    if (granted != nullptr)
    {
        auto* rows = Kelto::NotNull(skill->model)->GetBuffPacks();
        // With three row packs and two granted ones, two are built. The row gives each pack its
        // content, the message its success chance and level, so both lists must keep the same
        // order.
        const int32_t n = std::min(rows != nullptr ? rows->get_Count() : 0, granted->get_Count());
        for (int32_t i = 0; i < n; ++i)
        {
            dto::BuffPackDTO* pack = Kelto::NotNull(granted->get_Item(i));
            skill->buffPackList->Add(
                BattleBuffPack::Create(rows->get_Item(i), pack->get_succPro(), pack->get_succLevel()));
        }
    }
    return skill;
}
}  // namespace vask::zuv::battle::builder

KELTO_DEFINE(vask::zuv::battle::ZuvBattleSkill)
KELTO_DEFINE(vask::zuv::battle::builder::BattleSkillBuilder)
