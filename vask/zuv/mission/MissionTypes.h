// The mission vocabularies and which mission types go together: the types
// one mission panel shows, and how a rewarded mission shows its reward.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace vask::zuv::mission
{
enum class MissionState : int32_t
{
    LOCK = 1,
    UNLOCK = 2,
    ACCEPTABLE = 3,
    ACCEPTED = 4,
    FINISHED = 5,
    REWARDED = 6,
};
KELTO_ENUM(MissionState)

// No type has the value 3.
enum class MissionType : int32_t
{
    DAILY = 1,
    GOAL = 2,
    LEVEL_GIFT = 4,
    CARD = 5,
    MEAL = 6,
    OS_ENERGY = 7,
    OS_CAMPAIGN = 8,
    OS_DAILY_PAY_PLAN = 9,
    // The first charge's one mission.
    PAY_PLAN_ACTIVITY = 10,
    OS_ACCUMULATE_PAY_PLAN = 11,
    ENERGY_ACTIVITY = 12,
    DAILY_PAY_PLAN_ACTIVITY = 13,
    ACCUMULATE_PAY_PLAN_ACTIVITY = 14,
    ACCUMULATE_CONSUME_ACTIVITY = 15,
    ACCUMULATE_LOGIN_ACTIVITY = 16,
};
KELTO_ENUM(MissionType)

enum class MissionSpecialType : int32_t
{
    NORMAL = 1,
    TIME = 2,
    MONTH_CARD = 3,
};
KELTO_ENUM(MissionSpecialType)

enum class MissionOperationType : int32_t
{
    EMPTY = 0,
    OPEN_VIEW = 1,
    BUY_RESOURCE = 2,
    OPEN_CAMPAIGN = 3,
    OPEN_CAMPAIGN_BY_TYPE = 4,
    OPEN_SHOP = 5,
    OPEN_TRIAL = 6,
    OPEN_VIP = 7,
};
KELTO_ENUM(MissionOperationType)

class MissionTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Types = System::Collections::Generic::List<MissionType>;
    using RelateMap = System::Collections::Generic::Dictionary<MissionType, Types*>;

    // The types the panel of DAILY or GOAL shows (KeyNotFoundException for
    // any other type); the table's own list.
    KELTO_METHOD_DECL(static Types*, GetRelateTypeList, (MissionType type));
    // A rewarded mission of a daily panel's type shows the mission reward
    // box; one of the goal panel's or of the goods-reward activities shows
    // the goods reward pop-up.
    KELTO_METHOD_DECL(static bool, CheckNeedToShowCommonMissionReward, (MissionType type));
    KELTO_METHOD_DECL(static bool, CheckNeedToShowGoodsMissionReward, (MissionType type));

    KELTO_STATIC_MEMBER(RelateMap*, relateMap);
    KELTO_STATIC_MEMBER(Types*, showGoodsRewardTypeList);

private:
    static void Build();
};
}  // namespace vask::zuv::mission
