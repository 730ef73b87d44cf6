#include "vask/zuv/battle/skill/TargetFilters.h"

#include <algorithm>
#include <string>

#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/ZuvBattler.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::skill
{
namespace
{
using Battlers = TargetFilters::Battlers;
using battle::BattleUtil;

Battlers* WithoutReleaser(Battlers* list, battle::ZuvBattler* releaser)
{
    auto* kept = Kelto::New<Battlers>();
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (list->get_Item(i)->get_ID() != Kelto::NotNull(releaser)->get_ID())
            kept->Add(list->get_Item(i));
    return kept;
}

Battlers* Distinct(Battlers* list, int32_t k)
{
    const int32_t n = list->get_Count();
    if (k >= n)
        return BattleUtil::Slice(list, 0, n);
    return BattleUtil::RandomExtract(list, std::min(n, k));
}
}  // namespace

Battlers* TargetFilters::Filter(TargetFilter filter, battle::ZuvBattler* releaser, battle::ZuvBattler* aimed,
                                Battlers* targets, battle::BattleSkill* skill)
{
    Kelto::NotNull(targets);
    const int32_t k = Kelto::NotNull(skill)->get_TargetNum();
    switch (filter)
    {
    case TargetFilter::ALL:
        return targets->get_Count() <= k ? targets : BattleUtil::Slice(targets, 0, k);
    case TargetFilter::LIFE_WEAKEST:
    {
        auto* one = Kelto::New<Battlers>();
        battle::ZuvBattler* kept = aimed;
        for (int32_t i = 0; i < targets->get_Count(); ++i)
        {
            battle::ZuvBattler* each = targets->get_Item(i);
            if (kept == nullptr || each->get_HP() < kept->get_HP())
                kept = each;
        }
        if (kept != nullptr)
            one->Add(kept);
        return one;
    }
    case TargetFilter::RANDOM:
        return targets->get_Count() <= k ? targets : Distinct(targets, k);
    case TargetFilter::RANDOM_REPEATABLE:
        return BattleUtil::RandomExtractRep(targets, k);
    case TargetFilter::RANDOM_NOSELF:
        return WithoutReleaser(Distinct(targets, k), releaser);
    case TargetFilter::RANDOM_NOSELF_REPEATABLE:
        return WithoutReleaser(BattleUtil::RandomExtractRep(targets, k), releaser);
    case TargetFilter::BUFF_CARRIER:
        return nullptr;
    }
    Kelto::Raise<System::ArgumentException>("No target filter of number " +
                                            std::to_string(static_cast<int32_t>(filter)));
}

Battlers* TargetTypeExs::SelectTargets(battle::TargetTypeEx type, battle::ZuvBattler* releaser, Battlers* targets,
                                       int32_t targetNum)
{
    auto* chosen = Kelto::New<Battlers>();
    switch (type)
    {
    case battle::TargetTypeEx::SELF:
        chosen->Add(Kelto::NotNull(releaser));
        break;
    case battle::TargetTypeEx::ANY:
    case battle::TargetTypeEx::ALL:
        for (int32_t i = 0, n = ChosenCount(type, Kelto::NotNull(targets)->get_Count(), targetNum); i < n; ++i)
            chosen->Add(targets->get_Item(i));
        break;
    }
    return chosen;
}

int32_t TargetTypeExs::ChosenCount(battle::TargetTypeEx type, int32_t count, int32_t targetNum)
{
    switch (type)
    {
    case battle::TargetTypeEx::ANY:
        return std::min(count, std::max(targetNum, 1));
    case battle::TargetTypeEx::ALL:
        return count;
    default:
        return 0;
    }
}

basal::Position TargetPosTypes::GetPosition(TargetPosType type, basal::Position target)
{
    switch (type)
    {
    case TargetPosType::TARGET:
        return target;
    case TargetPosType::CENTER:
        return basal::Position::Get(1, target.col);
    case TargetPosType::CENTER_BACK:
        return basal::Position::Get(1, 0);
    }
    Kelto::Raise<System::Collections::Generic::KeyNotFoundException>("No target position type " +
                                                                    std::to_string(static_cast<int32_t>(type)));
}
}  // namespace vask::zuv::skill

KELTO_DEFINE(vask::zuv::skill::TargetFilters)
KELTO_DEFINE(vask::zuv::skill::TargetTypeExs)
KELTO_DEFINE(vask::zuv::skill::TargetPosTypes)
