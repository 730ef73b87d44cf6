/*
 * Narrows the battlers in a skill's range to those it acts on, and answers which battlers or which
 * position the simpler target types mean. One template, FilterEach, holds the rules of all the
 * filters: it reads candidates through `at` and hands the chosen ones to `keep`, so the list form
 * and the array form differ only in the two lambdas they pass. Its Outcome tells them whether to
 * answer the input, what was kept, or nothing. Both forms therefore make the same draws for the
 * same filter, number of targets and TargetNum. Nothing is stored between calls, but the random
 * filters use up draws, so the order of calls matters.
 */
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

// How a filter's targets come out: the given ones as they are (ALL or
// RANDOM covering them), those handed to `keep`, or none at all
// (BUFF_CARRIER).
enum class Outcome
{
    // Nothing was handed to `keep`. The list form answers the input list itself and the array form
    // copies the input across.
    Given,
    // The answer is whatever `keep` received, which may be nobody, for instance when the releaser
    // was the only target drawn.
    Kept,
    None,
};

// The room the filter may need for n targets: the repeatable draws take
// TargetNum whatever n is.
int32_t MostKept(TargetFilter filter, int32_t n, int32_t k)
{
    // With two targets and a TargetNum of 5, a repeatable draw can yield five entries, so the
    // number of targets does not bound its result.
    const bool repeats =
        filter == TargetFilter::RANDOM_REPEATABLE || filter == TargetFilter::RANDOM_NOSELF_REPEATABLE;
    return repeats ? std::max(k, 0) : n;
}

// The elements at `count` indexes drawn from [0, n) (distinct or with
// repeats), in draw order; with a releaser, those that are not it. The
// indexes sit on the stack while they fit.
template <class At, class Keep>
void Pick(At&& at, int32_t n, int32_t count, bool repeats, Keep&& keep, battle::ZuvBattler* without, bool dropSelf)
{
    constexpr int32_t kOnStack = 32;
    int32_t onStack[kOnStack];
    // Up to 32 indexes fit in the stack array, and the script array is made from 33 on. `indexes`
    // points into whichever is in use, so both must outlive the loop below.
    Kelto::Array<int32_t>* room = count > kOnStack ? Kelto::Array<int32_t>::New(count) : nullptr;
    int32_t* indexes = room != nullptr ? room->Elements() : onStack;
    // All the indexes are drawn before the first target is looked at. Dropping the releaser
    // afterwards therefore does not change how many draws are made.
    if (repeats)
        BattleUtil::FillRandomIntArrayRep(0, n, count, indexes);
    else
        BattleUtil::FillRandomIntArray(0, n, count, indexes);
    for (int32_t i = 0; i < count; ++i)
    {
        battle::ZuvBattler* each = at(indexes[i]);
        // Battlers are compared by ID and not by pointer. `without` is read only when dropSelf is
        // set, which is why the plain random filters can pass null for it.
        if (!dropSelf || each->get_ID() != Kelto::NotNull(without)->get_ID())
            keep(each);
    }
}

// k distinct of the n (all of them, without a draw, when k covers them).
template <class At, class Keep>
void Distinct(At&& at, int32_t n, int32_t k, Keep&& keep, battle::ZuvBattler* without, bool dropSelf)
{
    // Taking everyone needs no draw. With dropSelf the releaser is still left out: three targets
    // with k = 3 give two when the releaser is among them.
    if (k >= n)
    {
        for (int32_t i = 0; i < n; ++i)
            if (!dropSelf || at(i)->get_ID() != Kelto::NotNull(without)->get_ID())
                keep(at(i));
        return;
    }
    // A dropped releaser is not replaced by another draw. With n = 3 and k = 2, drawing the
    // releaser and one other leaves a single target.
    Pick(at, n, std::min(n, k), false, keep, without, dropSelf);
}

// The filter over the n targets `at` reads, for the list and the array
// forms alike.
template <class At, class Keep>
Outcome FilterEach(TargetFilter filter, battle::ZuvBattler* releaser, battle::ZuvBattler* aimed, At&& at, int32_t n,
                   int32_t k, Keep&& keep)
{
    switch (filter)
    {
    case TargetFilter::ALL:
        // When TargetNum covers everyone the input is the answer, so nothing is copied in the list
        // form. With five targets and a TargetNum of 3, the first three are kept in their order.
        if (n <= k)
            return Outcome::Given;
        for (int32_t i = 0; i < n && i < k; ++i)
            keep(at(i));
        return Outcome::Kept;
    case TargetFilter::LIFE_WEAKEST:
    {
        // The aimed battler is the first candidate even if it is not among the targets, and
        // TargetNum plays no part. With the aimed one at 40 HP and targets at 40, 25 and 25, the
        // first of the two at 25 is kept, because only a strictly lower HP replaces the candidate.
        battle::ZuvBattler* kept = aimed;
        for (int32_t i = 0; i < n; ++i)
        {
            battle::ZuvBattler* each = at(i);
            if (kept == nullptr || each->get_HP() < kept->get_HP())
                kept = each;
        }
        // Null is left only when nobody was aimed at and there were no targets. The result is then
        // empty.
        if (kept != nullptr)
            keep(kept);
        return Outcome::Kept;
    }
    case TargetFilter::RANDOM:
        if (n <= k)
            return Outcome::Given;
        Distinct(at, n, k, keep, nullptr, false);
        return Outcome::Kept;
    case TargetFilter::RANDOM_REPEATABLE:
        Pick(at, n, k, true, keep, nullptr, false);
        return Outcome::Kept;
    case TargetFilter::RANDOM_NOSELF:
        // This has no Given shortcut as RANDOM has: even when TargetNum covers everyone, the
        // releaser must be taken out, so the input cannot serve as the answer.
        Distinct(at, n, k, keep, releaser, true);
        return Outcome::Kept;
    case TargetFilter::RANDOM_NOSELF_REPEATABLE:
        Pick(at, n, k, true, keep, releaser, true);
        return Outcome::Kept;
    case TargetFilter::BUFF_CARRIER:
        return Outcome::None;
    }
    // A number outside the named filters matches no case and ends here, before anything was kept
    // or drawn.
    Kelto::Raise<System::ArgumentException>("No target filter of number " +
                                            std::to_string(static_cast<int32_t>(filter)));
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
    Battlers* kept = nullptr;
    const Outcome outcome = FilterEach(
        filter, releaser, aimed, [&](int32_t i) { return targets->get_Item(i); }, targets->get_Count(), k,
        [&](battle::ZuvBattler* each) {
            // The list is made or emptied at the first target kept. When the answer turns out to
            // be the input list or null, `into` keeps its old contents and no list is allocated.
            if (kept == nullptr)
                kept = Fresh(into);
            kept->Add(each);
        });
    if (outcome == Outcome::Given)
        return targets;
    if (outcome == Outcome::None)
        return nullptr;
    // A filter that kept nobody answers an empty list. Null is reserved for BUFF_CARRIER, so
    // callers can tell the two apart.
    return kept != nullptr ? kept : Fresh(into);
}

int32_t TargetFilters::Filter(TargetFilter filter, battle::ZuvBattler* releaser, battle::ZuvBattler* aimed,
                              battle::ZuvBattler* const* targets, int32_t n, battle::BattleSkill* skill,
                              battle::ZuvBattler** out, int32_t room)
{
    const int32_t k = Kelto::NotNull(skill)->get_TargetNum();
    // Checking before FilterEach means that a refused call has used up no draws, so asking again
    // with more room gives the draws the first call would have made.
    if (MostKept(filter, n, k) > room)
        return -1;
    int32_t count = 0;
    const Outcome outcome = FilterEach(
        filter, releaser, aimed, [&](int32_t i) { return targets[i]; }, n, k,
        [&](battle::ZuvBattler* each) { out[count++] = each; });
    if (outcome != Outcome::Given)
        return count;
    for (int32_t i = 0; i < n; ++i)
        out[i] = targets[i];
    return n;
}

// Builds a new list each time. SELF does not read `targets`, and ANY and ALL do not read the
// releaser, so the argument a type ignores may be null. A type outside the three gives an empty
// list.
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
        // At least one target is asked for, but no more than there are. With five targets a
        // targetNum of 0 takes 1, with two targets a targetNum of 3 takes 2, and with none the
        // answer is 0.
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
        // Only the row is replaced: a target at (2, -1) gives (1, -1). CENTER_BACK below ignores
        // the target altogether.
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
