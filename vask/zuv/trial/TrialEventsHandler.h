// The trial module's reactions: the main city's two trial buildings open
// the trial screen with their family; the opened trial screen asks for its
// family's trials; the opened award preview goes up as a pop-up box; a
// finished battle while the trial screen is open marks it for a redraw.
// The building clicks come through the main city's events; the finished
// battle comes from the battle stage, which calls the static method here.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::trial
{
class TrialEventsHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    // The main city's building types of the two families.
    static constexpr int32_t kExperienceBuilding = 7;
    static constexpr int32_t kHuntingBuilding = 10;
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using BuildingEvent = manor::ManorEvents::E<manor::BuildingClickArgs*>::Info;
    using Marker = Kelto::Delegate<void()>;
    // What the screens do with an opened view's root and its parameter.
    using ScreenOpened = Kelto::Delegate<void(LudraEngine::GameObject* root, System::Object* param)>;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, OnBuildingClikHandler, (int32_t buildingType));
    // The main city's onBuildingClick.
    KELTO_METHOD_DECL(void, OnBuildingClickEvent, (BuildingEvent* info));
    // InvalidCastException for a trial screen opened without a family.
    KELTO_METHOD_DECL(void, OnOpendViewHandler, (ViewInfo* info));
    // Any battle type: runs the screen's redraw marker while TRIAL_VIEW is
    // OPENED; nothing otherwise. The module sits below the battle stage and
    // cannot listen to it: the stage calls this for every finished battle.
    KELTO_METHOD_DECL(static void, OnBattleStageFinishedHandler, ());

    // Set by the trial screen's controller while it lives.
    static void SetScreenChanged(Marker* marker) { screenChanged = marker; }
    KELTO_STATIC_MEMBER(Marker*, screenChanged);
    // Set by the trial screens: the opened trial screen's family (before its
    // request) and the opened preview's trial.
    KELTO_STATIC_MEMBER(ScreenOpened*, trialOpened);
    KELTO_STATIC_MEMBER(ScreenOpened*, awardOpened);
};
}  // namespace vask::zuv::trial
