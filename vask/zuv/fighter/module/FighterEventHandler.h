// The fighter module's reactions to the game's events: the generals' and
// totems' screens go under the interface's default container and the
// received-fighter box under the box panel once their roots load; the main
// city's totem and general menu entries open those screens; a closed battle
// stage lets every fighter report the level-ups held back while it ran.
// Subscribed once, for the whole run.
#pragma once

#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/manor/ManorEvents.h"

namespace vask::zuv::fighter
{
class FighterEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using MenuEvent = manor::ManorEvents::E<manor::ManorMenuArgs*>::Info;
    using StageInfo = vask::core::Event<System::Object*, System::Object*>::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, ViewRootLoadedHandler, (ViewInfo * info));
    KELTO_METHOD_DECL(void, ManorMenuClickHandler, (MenuEvent * info));
    KELTO_METHOD_DECL(void, BattleStageClosedHandler, (StageInfo * info));
};
}  // namespace vask::zuv::fighter
