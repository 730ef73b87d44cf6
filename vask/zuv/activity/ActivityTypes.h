// The activity kinds of the activity hub and, per kind, when it is offered
// and when it deserves a red dot. The mission activities ask the mission
// owner; the fund asks the fund owner. The sign-in, opening-gift,
// announcement and switch kinds ask owners of their own, which install their
// tests with SetChecks; until then sign-in and announcements are offered,
// the opening gift is offered, the switches are not, and none has a red dot.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/mission/MissionTypes.h"

namespace vask::zuv::activity
{
// The value 11 is not used.
enum class ActivityType : int32_t
{
    ANNOUNCEMENT = 1,
    SIGN = 2,
    OPEN_GIFT = 3,
    LEVEL_GIFT = 4,
    OS_ENERGY = 5,
    OS_CAMPAIGN = 6,
    FUND = 7,
    OS_DAILY_PAY_PLAN = 8,
    OS_ACCUMULATE_PAY_PLAN = 9,
    SWITCH_ACTIVITY = 10,
    ENERGY_ACTIVITY = 12,
    DAILY_PAY_PLAN_ACTIVITY = 13,
    ACCUMULATE_PAY_PLAN_ACTIVITY = 14,
    ACCUMULATE_CONSUME_ACTIVITY = 15,
    ACCUMULATE_LOGIN_ACTIVITY = 16,
};
KELTO_ENUM(ActivityType)

class ActivityTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Check = Kelto::Delegate<bool()>;
    using CheckMap = System::Collections::Generic::Dictionary<ActivityType, Check*>;

    // A kind without an open test is offered.
    KELTO_METHOD_DECL(static bool, IsOpen, (ActivityType type));
    // A kind without a red-dot test has none.
    KELTO_METHOD_DECL(static bool, IsShowTip, (ActivityType type));
    // The mission owner's pack of the type decides; without one, whether any
    // mission of the type is held. False without a mission owner.
    KELTO_METHOD_DECL(static bool, CheckMissionActitityOpen, (mission::MissionType type));
    KELTO_METHOD_DECL(static bool, CheckHasFinishedMission, (mission::MissionType type));
    // A feature owner's tests for its kind; none removes a test.
    static void SetChecks(ActivityType type, Check* open, Check* tip);

    KELTO_STATIC_MEMBER(CheckMap*, checkOpenMap);
    KELTO_STATIC_MEMBER(CheckMap*, checkShowTipMap);

private:
    static void Build();
};
}  // namespace vask::zuv::activity
