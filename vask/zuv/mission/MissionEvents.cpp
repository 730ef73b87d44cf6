/*
 * Creates the mission module's event objects on first request and hands out the same ones
 * afterwards. The getters of MissionEventsEx ignore their argument, so a caller may pass null.
 */
#include "vask/zuv/mission/MissionEvents.h"
#include "vask/zuv/mission/Mission.h"

namespace vask::zuv::mission
{
MissionEvents* MissionEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<MissionEvents>();
    return INS;
}

MissionEvents* MissionEventsEx::GetMissionEvents(System::Object*)
{
    return MissionEvents::get_INS();
}

// Creating the event once keeps its subscribers: with a new one per call, handlers added earlier
// would sit on an object that later triggers do not reach.
MissionEventsEx::OwnerChange* MissionEventsEx::GetOnMissionOwnerChange(MissionEvents*)
{
    if (onMissionOwnerChange == nullptr)
        onMissionOwnerChange = Kelto::New<OwnerChange>(Kelto::Str("MissionEvents.onMissionOwnerChange"));
    return onMissionOwnerChange;
}

MissionEventsEx::StateChange* MissionEventsEx::GetOnMissionStateChange(MissionEvents*)
{
    if (OnMissionStateChange == nullptr)
        OnMissionStateChange = Kelto::New<StateChange>(Kelto::Str("MissionEvents.OnMissionStateChange"));
    return OnMissionStateChange;
}
}  // namespace vask::zuv::mission

KELTO_DEFINE(vask::zuv::mission::MissionEventArgs)
KELTO_DEFINE(vask::zuv::mission::MissionEvents)
KELTO_DEFINE(vask::zuv::mission::MissionEventsEx)
