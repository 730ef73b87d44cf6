/*
 * Answers for an activity kind whether it is offered and whether it shows a red dot, by looking up
 * a check in one of two static maps. Build fills both maps on first use, and every access goes
 * through it, so callers need no setup step. Modules put their own checks in place with SetChecks.
 * The mission kinds share two checks that ask the MissionOwner about the type paired with the
 * kind. Owners are looked up when a check runs, not when the maps are built, so the maps may exist
 * before any owner does.
 */
#include "vask/zuv/activity/ActivityTypes.h"

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/zuv/activity/Fund.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/mission/Mission.h"

namespace vask::zuv::activity
{
using basal::domain::DomainUtil;
using mission::MissionType;

KELTO_DEFINE_ENUM_MEMBERS(ActivityType, ::Kelto::kGameAssembly, "vask.zuv.activity", "ActivityType",
                          Kelto::Member("ANNOUNCEMENT", ActivityType::ANNOUNCEMENT), Kelto::Member("SIGN", ActivityType::SIGN),
                          Kelto::Member("OPEN_GIFT", ActivityType::OPEN_GIFT),
                          Kelto::Member("LEVEL_GIFT", ActivityType::LEVEL_GIFT),
                          Kelto::Member("OS_ENERGY", ActivityType::OS_ENERGY),
                          Kelto::Member("OS_CAMPAIGN", ActivityType::OS_CAMPAIGN), Kelto::Member("FUND", ActivityType::FUND),
                          Kelto::Member("OS_DAILY_PAY_PLAN", ActivityType::OS_DAILY_PAY_PLAN),
                          Kelto::Member("OS_ACCUMULATE_PAY_PLAN", ActivityType::OS_ACCUMULATE_PAY_PLAN),
                          Kelto::Member("SWITCH_ACTIVITY", ActivityType::SWITCH_ACTIVITY),
                          Kelto::Member("ENERGY_ACTIVITY", ActivityType::ENERGY_ACTIVITY),
                          Kelto::Member("DAILY_PAY_PLAN_ACTIVITY", ActivityType::DAILY_PAY_PLAN_ACTIVITY),
                          Kelto::Member("ACCUMULATE_PAY_PLAN_ACTIVITY", ActivityType::ACCUMULATE_PAY_PLAN_ACTIVITY),
                          Kelto::Member("ACCUMULATE_CONSUME_ACTIVITY", ActivityType::ACCUMULATE_CONSUME_ACTIVITY),
                          Kelto::Member("ACCUMULATE_LOGIN_ACTIVITY", ActivityType::ACCUMULATE_LOGIN_ACTIVITY))

namespace
{
// The mission activities and their mission types (four numbers differ from
// the activity's own).
constexpr struct
{
    // The key in both check maps. Each kind may stand here once, as Build would let a second row
    // replace the first.
    ActivityType activity;
    MissionType mission;
} kMissionActivities[] = {
    {ActivityType::LEVEL_GIFT, MissionType::LEVEL_GIFT},
    {ActivityType::OS_ENERGY, MissionType::OS_ENERGY},
    {ActivityType::OS_CAMPAIGN, MissionType::OS_CAMPAIGN},
    {ActivityType::OS_DAILY_PAY_PLAN, MissionType::OS_DAILY_PAY_PLAN},
    {ActivityType::OS_ACCUMULATE_PAY_PLAN, MissionType::OS_ACCUMULATE_PAY_PLAN},
    {ActivityType::ENERGY_ACTIVITY, MissionType::ENERGY_ACTIVITY},
    {ActivityType::DAILY_PAY_PLAN_ACTIVITY, MissionType::DAILY_PAY_PLAN_ACTIVITY},
    {ActivityType::ACCUMULATE_PAY_PLAN_ACTIVITY, MissionType::ACCUMULATE_PAY_PLAN_ACTIVITY},
    {ActivityType::ACCUMULATE_CONSUME_ACTIVITY, MissionType::ACCUMULATE_CONSUME_ACTIVITY},
    {ActivityType::ACCUMULATE_LOGIN_ACTIVITY, MissionType::ACCUMULATE_LOGIN_ACTIVITY},
};

bool Always()
{
    return true;
}

bool Never()
{
    return false;
}

// Without a registered owner there is no dot, so this may be asked before the fund domain is
// loaded.
bool FundHasAward()
{
    FundOwner* owner = DomainUtil::GD<FundOwner>();
    return owner != nullptr && owner->HasAward();
}
}  // namespace

void ActivityTypes::Build()
{
    // A second build would throw away the checks installed through SetChecks.
    if (checkOpenMap != nullptr)
        return;
    auto* open = Kelto::New<CheckMap>();
    auto* tip = Kelto::New<CheckMap>();
    open->set_Item(ActivityType::ANNOUNCEMENT, Check::FromLambda(&Always));
    tip->set_Item(ActivityType::ANNOUNCEMENT, Check::FromLambda(&Never));
    open->set_Item(ActivityType::SIGN, Check::FromLambda(&Always));
    tip->set_Item(ActivityType::SIGN, Check::FromLambda(&Never));
    open->set_Item(ActivityType::OPEN_GIFT, Check::FromLambda(&Always));
    tip->set_Item(ActivityType::OPEN_GIFT, Check::FromLambda(&Never));
    open->set_Item(ActivityType::FUND, Check::FromLambda(&Always));
    tip->set_Item(ActivityType::FUND, Check::FromLambda(&FundHasAward));
    // Not offered until the switch owner's Install puts in its real test.
    open->set_Item(ActivityType::SWITCH_ACTIVITY, Check::FromLambda(&Never));
    tip->set_Item(ActivityType::SWITCH_ACTIVITY, Check::FromLambda(&Never));
    for (const auto& entry : kMissionActivities)
    {
        // Copied into a local that the lambdas capture by value, so each check keeps its own
        // mission type after the loop.
        const MissionType type = entry.mission;
        open->set_Item(entry.activity, Check::FromLambda([type] { return CheckMissionActitityOpen(type); }));
        tip->set_Item(entry.activity, Check::FromLambda([type] { return CheckHasFinishedMission(type); }));
    }
    checkShowTipMap = tip;
    // Assigned last because it is the mark that Build tests: once it is set, the red-dot map is
    // set too.
    checkOpenMap = open;
}

bool ActivityTypes::IsOpen(ActivityType type)
{
    Build();
    Check* check = nullptr;
    // A kind without a check is offered; the red dot below defaults the other way, so an unknown
    // kind is visible but unmarked.
    return !checkOpenMap->TryGetValue(type, check) || check == nullptr || check->Invoke();
}

bool ActivityTypes::IsShowTip(ActivityType type)
{
    Build();
    Check* check = nullptr;
    return checkShowTipMap->TryGetValue(type, check) && check != nullptr && check->Invoke();
}

bool ActivityTypes::CheckMissionActitityOpen(MissionType type)
{
    mission::MissionOwner* owner = DomainUtil::GD<mission::MissionOwner>();
    if (owner == nullptr)
        return false;
    // A pack, when there is one, decides alone, even if missions of the type are still held. Only
    // without a pack does having a mission of the type open the kind.
    if (mission::MissionPack* pack = owner->GetMissionPack(type))
        return pack->IsOpen();
    return owner->HasMissionOfType(type);
}

bool ActivityTypes::CheckHasFinishedMission(MissionType type)
{
    mission::MissionOwner* owner = DomainUtil::GD<mission::MissionOwner>();
    return owner != nullptr && owner->HasFinishedMission(type);
}

// Sets both checks at once: a null removes the present check instead of keeping it. A null open
// test therefore makes the kind offered, and a null tip test turns its red dot off.
void ActivityTypes::SetChecks(ActivityType type, Check* open, Check* tip)
{
    // Has to run first: the maps may not exist yet, and a later build would overwrite what is set
    // here.
    Build();
    if (open != nullptr)
        checkOpenMap->set_Item(type, open);
    else
        checkOpenMap->Remove(type);
    if (tip != nullptr)
        checkShowTipMap->set_Item(type, tip);
    else
        checkShowTipMap->Remove(type);
}
}  // namespace vask::zuv::activity

KELTO_DEFINE(vask::zuv::activity::ActivityTypes)
