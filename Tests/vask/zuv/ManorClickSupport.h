// The main city's building and menu clicks as a feature test raises them, and
// the removal of every handler a test's configuration subscribed to them and
// to the view events, so that one test's handlers do not answer the next's.
#pragma once

#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

namespace vask::zuv::testing
{
inline void ClickBuilding(vask::zuv::manor::BuildingType type)
{
    using namespace vask::zuv::manor;
    ManorEvents::get_INS()->onBuildingClick->Trigger(nullptr, BuildingClickArgs::Create(BuildingInfo::Create(type)));
}

inline void ClickMenu(vask::zuv::manor::ManorMenuType type)
{
    using namespace vask::zuv::manor;
    ManorEvents::get_INS()->onManorMenuClick->Trigger(nullptr, ManorMenuArgs::Create(ManorMenuInfo::Create(type)));
}

inline void UnsubscribeCityClicks()
{
    auto* manor = vask::zuv::manor::ManorEvents::get_INS();
    manor->onBuildingClick->RemoveAll();
    manor->onManorMenuClick->RemoveAll();
    vask::zuv::basal::ViewEvents::get_Instance()->onOpened->RemoveAll();
    vask::zuv::basal::ViewEvents::get_Instance()->onViewRootLoaded->RemoveAll();
}
}  // namespace vask::zuv::testing
