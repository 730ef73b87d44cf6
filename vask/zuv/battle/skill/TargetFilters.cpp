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

// The list to fill: `into` emptied, or a new one.
Battlers* Fresh(Battlers* into)
{
    if (into == nullptr)
        return Kelto::New<Battlers>();
    into->Clear();
    return into;
}

// The elements of `list` at the drawn indexes, in draw order, appended to
// `kept`; with a releaser, those that are not it.
void Pick(Battlers* list, Kelto::Array<int32_t>* indexes, Battlers* kept, battle::ZuvBattler* without, bool dropSelf)
{
    for (int32_t i = 0; i < indexes->m_Length; ++i)
    {
        battle::ZuvBattler* each = list->get_Item((*indexes)[i]);
        if (!dropSelf || each->get_ID() != Kelto::NotNull(without)->get_ID())
            kept->Add(each);
    }
}

// k distinct of the list (all of it, without a draw, when k covers it).
void Distinct(Battlers* list, int32_t k, Battlers* kept, battle::ZuvBattler* without, bool dropSelf)
{
    const int32_t n = list->get_Count();
    if (k >= n)
    {
        for (int32_t i = 0; i < n; ++i)
            if (!dropSelf || list->get_Item(i)->get_ID() != Kelto::NotNull(without)->get_ID())
                kept->Add(list->get_Item(i));
        return;
    }
    Pick(list, BattleUtil::RandomIntArray(0, n, std::min(n, k)), kept, without, dropSelf);
}
}  // namespace

Battlers* TargetFilters::Filter(TargetFilter filter, battle::ZuvBattler* releaser, battle::ZuvBattler* aimed,
                                Battlers* targets, battle::BattleSkill* skill)
{
    return Filter(filter, releaser, aimed, targets, skill, nullptr);
}

Battlers* TargetFilters::Filter(TargetFilter filter, battle::ZuvBattler* releaser, battle::ZuvBattler* aimed,
                                Battlers* targets, battle::BattleSkill* skill, Battlers* into)
{
    Kelto::NotNull(targets);
    const int32_t k = Kelto::NotNull(skill)->get_TargetNum();
    switch (filter)
    {
    case TargetFilter::ALL:
    {
        if (targets->get_Count() <= k)
            return targets;
        Battlers* first = Fresh(into);
        for (int32_t i = 0; i < targets->get_Count() && i < k; ++i)
            first->Add(targets->get_Item(i));
        return first;
    }
    case TargetFilter::LIFE_WEAKEST:
    {
        Battlers* one = Fresh(into);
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
    {
        if (targets->get_Count() <= k)
            return targets;
        Battlers* drawn = Fresh(into);
        Distinct(targets, k, drawn, nullptr, false);
        return drawn;
    }
    case TargetFilter::RANDOM_REPEATABLE:
    {
        Kelto::Array<int32_t>* indexes = BattleUtil::RandomIntArrayRep(0, targets->get_Count(), k);
        Battlers* drawn = Fresh(into);
        Pick(targets, indexes, drawn, nullptr, false);
        return drawn;
    }
    case TargetFilter::RANDOM_NOSELF:
    {
        Battlers* drawn = Fresh(into);
        Distinct(targets, k, drawn, releaser, true);
        return drawn;
    }
    case TargetFilter::RANDOM_NOSELF_REPEATABLE:
    {
        Kelto::Array<int32_t>* indexes = BattleUtil::RandomIntArrayRep(0, targets->get_Count(), k);
        Battlers* drawn = Fresh(into);
        Pick(targets, indexes, drawn, releaser, true);
        return drawn;
    }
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
