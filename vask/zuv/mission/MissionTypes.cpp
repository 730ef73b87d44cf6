/*
 * Groups mission types through two static tables that are filled on first use. Build makes one
 * dictionary, keyed by DAILY and GOAL, and one separate list of types whose reward is shown as
 * goods. GetRelateTypeList triggers the build and reads the dictionary, and both reward checks go
 * through it, so they need no set-up call of their own. The enum blocks above the class give the
 * runtime each member's name next to its value.
 */
#include "vask/zuv/mission/MissionTypes.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"

namespace vask::zuv::mission
{
KELTO_DEFINE_ENUM_MEMBERS(MissionState, ::Kelto::kGameAssembly, "vask.zuv.mission", "MissionState",
                          Kelto::Member("LOCK", MissionState::LOCK), Kelto::Member("UNLOCK", MissionState::UNLOCK),
                          Kelto::Member("ACCEPTABLE", MissionState::ACCEPTABLE),
                          Kelto::Member("ACCEPTED", MissionState::ACCEPTED),
                          Kelto::Member("FINISHED", MissionState::FINISHED),
                          Kelto::Member("REWARDED", MissionState::REWARDED))
KELTO_DEFINE_ENUM_MEMBERS(MissionType, ::Kelto::kGameAssembly, "vask.zuv.mission", "MissionType",
                          Kelto::Member("DAILY", MissionType::DAILY), Kelto::Member("GOAL", MissionType::GOAL),
                          Kelto::Member("LEVEL_GIFT", MissionType::LEVEL_GIFT),
                          Kelto::Member("CARD", MissionType::CARD), Kelto::Member("MEAL", MissionType::MEAL),
                          Kelto::Member("OS_ENERGY", MissionType::OS_ENERGY),
                          Kelto::Member("OS_CAMPAIGN", MissionType::OS_CAMPAIGN),
                          Kelto::Member("OS_DAILY_PAY_PLAN", MissionType::OS_DAILY_PAY_PLAN),
                          Kelto::Member("PAY_PLAN_ACTIVITY", MissionType::PAY_PLAN_ACTIVITY),
                          Kelto::Member("OS_ACCUMULATE_PAY_PLAN", MissionType::OS_ACCUMULATE_PAY_PLAN),
                          Kelto::Member("ENERGY_ACTIVITY", MissionType::ENERGY_ACTIVITY),
                          Kelto::Member("DAILY_PAY_PLAN_ACTIVITY", MissionType::DAILY_PAY_PLAN_ACTIVITY),
                          Kelto::Member("ACCUMULATE_PAY_PLAN_ACTIVITY", MissionType::ACCUMULATE_PAY_PLAN_ACTIVITY),
                          Kelto::Member("ACCUMULATE_CONSUME_ACTIVITY", MissionType::ACCUMULATE_CONSUME_ACTIVITY),
                          Kelto::Member("ACCUMULATE_LOGIN_ACTIVITY", MissionType::ACCUMULATE_LOGIN_ACTIVITY))
KELTO_DEFINE_ENUM_MEMBERS(MissionSpecialType, ::Kelto::kGameAssembly, "vask.zuv.mission", "MissionSpecialType",
                          Kelto::Member("NORMAL", MissionSpecialType::NORMAL), Kelto::Member("TIME", MissionSpecialType::TIME),
                          Kelto::Member("MONTH_CARD", MissionSpecialType::MONTH_CARD))
KELTO_DEFINE_ENUM_MEMBERS(MissionOperationType, ::Kelto::kGameAssembly, "vask.zuv.mission", "MissionOperationType",
                          Kelto::Member("EMPTY", MissionOperationType::EMPTY),
                          Kelto::Member("OPEN_VIEW", MissionOperationType::OPEN_VIEW),
                          Kelto::Member("BUY_RESOURCE", MissionOperationType::BUY_RESOURCE),
                          Kelto::Member("OPEN_CAMPAIGN", MissionOperationType::OPEN_CAMPAIGN),
                          Kelto::Member("OPEN_CAMPAIGN_BY_TYPE", MissionOperationType::OPEN_CAMPAIGN_BY_TYPE),
                          Kelto::Member("OPEN_SHOP", MissionOperationType::OPEN_SHOP),
                          Kelto::Member("OPEN_TRIAL", MissionOperationType::OPEN_TRIAL),
                          Kelto::Member("OPEN_VIP", MissionOperationType::OPEN_VIP))

void MissionTypes::Build()
{
    // relateMap doubles as the mark that both tables exist, so later calls return here and keep
    // the same list objects.
    if (relateMap != nullptr)
        return;
    auto* map = Kelto::New<RelateMap>();
    // The DAILY key covers three types, so a CARD or MEAL mission belongs to the daily group
    // although neither is a key itself.
    auto* daily = Kelto::New<Types>();
    daily->Add(MissionType::DAILY);
    daily->Add(MissionType::CARD);
    daily->Add(MissionType::MEAL);
    map->set_Item(MissionType::DAILY, daily);
    auto* goal = Kelto::New<Types>();
    goal->Add(MissionType::GOAL);
    map->set_Item(MissionType::GOAL, goal);
    // These types get no key in the dictionary: they matter to the reward check, and asking
    // GetRelateTypeList for one of them raises.
    auto* goods = Kelto::New<Types>();
    for (MissionType type : {MissionType::LEVEL_GIFT, MissionType::ENERGY_ACTIVITY, MissionType::OS_CAMPAIGN,
                             MissionType::ACCUMULATE_CONSUME_ACTIVITY, MissionType::ACCUMULATE_LOGIN_ACTIVITY,
                             MissionType::OS_ENERGY})
        goods->Add(type);
    // Stored before relateMap, because a set relateMap makes Build return early and the goods list
    // must exist by then.
    showGoodsRewardTypeList = goods;
    relateMap = map;
}

// Hands out the shared list rather than a copy, so a caller that changes it changes the grouping
// and the reward checks for everyone.
MissionTypes::Types* MissionTypes::GetRelateTypeList(MissionType type)
{
    Build();
    return relateMap->get_Item(type);
}

bool MissionTypes::CheckNeedToShowCommonMissionReward(MissionType type)
{
    // True for DAILY, CARD and MEAL; GOAL and LEVEL_GIFT give false here and true in the goods
    // check.
    return GetRelateTypeList(MissionType::DAILY)->Contains(type);
}

bool MissionTypes::CheckNeedToShowGoodsMissionReward(MissionType type)
{
    // The left operand must stay first: its call runs Build, which sets the list the right operand
    // reads. LEVEL_GIFT is not in the GOAL list, so the second list decides and gives true.
    // PAY_PLAN_ACTIVITY is in neither list, so it fails both reward checks.
    return GetRelateTypeList(MissionType::GOAL)->Contains(type) || showGoodsRewardTypeList->Contains(type);
}
}  // namespace vask::zuv::mission

KELTO_DEFINE(vask::zuv::mission::MissionTypes)
