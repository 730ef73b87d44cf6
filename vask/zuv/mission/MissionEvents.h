// The mission module's events: the held missions changed as a whole
// (onMissionOwnerChange, no argument), or one mission's state or counts
// changed (OnMissionStateChange, with the mission). Both live as statics of
// MissionEventsEx; the one MissionEvents instance is what screens ask for.
#pragma once

#include "vask/zuv/core/Event.h"

namespace vask::zuv::mission
{
class Mission;

class MissionEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    void Ctor(mission::Mission* concerned) { Mission = concerned; }
    KELTO_MEMBER(mission::Mission*, Mission);
};

class MissionEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The one instance, made on first use.
    static MissionEvents* get_INS();
    KELTO_STATIC_MEMBER(MissionEvents*, INS);
};

class MissionEventsEx : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using OwnerChange = vask::core::Event<vask::core::EventArgs*, System::Object*>;
    using StateChange = vask::core::Event<MissionEventArgs*, System::Object*>;

    // The arguments are not used.
    KELTO_METHOD_DECL(static MissionEvents*, GetMissionEvents, (System::Object* context));
    KELTO_METHOD_DECL(static OwnerChange*, GetOnMissionOwnerChange, (MissionEvents* events));
    KELTO_METHOD_DECL(static StateChange*, GetOnMissionStateChange, (MissionEvents* events));

    KELTO_STATIC_MEMBER(OwnerChange*, onMissionOwnerChange);
    KELTO_STATIC_MEMBER(StateChange*, OnMissionStateChange);
};
}  // namespace vask::zuv::mission
